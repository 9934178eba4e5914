// Placeholder until this module is written.
#include "weapons/trail.h"

Trail trails[TRAIL_COUNT];

int TrailCreate(int /*count*/, int /*spacing*/, int /*ascending*/) { return 0; }
int TrailPush(int /*trail*/, int /*x*/, int /*y*/) { return 0; }
int TrailFree(int /*trail*/) { return 0; }
int TrailsDraw() { return 0; }
