// Placeholder until the alien path scripts are written.
#include "rooms/aliens.h"

static const PathStep pathIdle[] = {{PATH_END, 0, 0}};

const PathStep *const alienPaths[ALIEN_PATH_COUNT] = {
    pathIdle, pathIdle, pathIdle, pathIdle, pathIdle, pathIdle, pathIdle, pathIdle,
    pathIdle, pathIdle, pathIdle, pathIdle, pathIdle, pathIdle, pathIdle, pathIdle,
};
