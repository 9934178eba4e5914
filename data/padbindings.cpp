// SPDX-License-Identifier: MIT
// How far a stick or a trigger must go to count.
#include "platform/pad.h"

int padDeadZonePercent = PAD_DEADZONE_DEFAULT;
int padTriggerPercent = 50;
