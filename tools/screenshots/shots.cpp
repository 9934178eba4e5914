// SPDX-License-Identifier: MIT
// The shot table. A change to the game that moves what a demo shows at these steps calls for new
// steps (tessarin_screenshots --every 10 ... draws frames to choose from) or new demos.
#include "tools/screenshots/shots.h"

const Shot shots[SHOT_COUNT] = {
    {"cavern", "tour", 1900},   // room 10's crystal cavern, the Mace in tow
    {"wave", "waves", 2644},    // room 1: the gun into a wave whose shots burst on the ship
    {"mace", "mace", 864},      // the Mace swung at room 1's skulls
};
