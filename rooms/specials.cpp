// Placeholder until this module is written.
#include "rooms/specials.h"

int specialsCursor;

int SpecialsParse(int /*roomIndex*/, unsigned char */*map*/) { return 0; }
int SpecialsClear(int /*roomIndex*/) { return 0; }
int SpecialsUpdate(int /*roomIndex*/) { return 0; }
