// SPDX-License-Identifier: MIT
#include "sprite/aim.h"

#include <cmath>
#include <cstdint>

// Multiplies each offset by 100 before dividing by the truncated length, so that integer division
// keeps the fraction.
int AimVector(int toX, int toY, int fromX, int fromY, int *vx, int *vy)
{
    // Widened first, as subtracting in int could overflow.
    const int64_t dx = int64_t{toX} - fromX;
    const int64_t dy = int64_t{toY} - fromY;
    const int64_t len = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (len == 0) {
        *vx = 0;
        *vy = 0;
        return -1;
    }
    *vx = static_cast<int>(dx * 100 / len);
    *vy = static_cast<int>(dy * 100 / len);
    return 0;
}
