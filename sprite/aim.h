// SPDX-License-Identifier: MIT
// The direction from one point towards another, scaled to 100.
#pragma once

// Returns 0, or -1 with (0, 0) when the two points are the same and there is no direction.
int AimVector(int toX, int toY, int fromX, int fromY, int *vx, int *vy);
