// SPDX-License-Identifier: MIT
#include "sprite/aim.h"

#include <gtest/gtest.h>

// Checks AimVector's results, first for targets seen from the origin, then for coinciding points,
// which take the zero-length return.
TEST(AimVector, ScalesTheDirectionToOneHundredTruncating)
{
    struct Case {
        int toX, toY, fromX, fromY, vx, vy;
    } cases[] = {
        {10, 0, 0, 0, 100, 0},       // along an axis
        {0, -7, 0, 0, 0, -100},
        {3, 4, 0, 0, 60, 80},        // 3-4-5 triangle
        {-3, -4, 0, 0, -60, -80},    // truncation toward zero, not down
        {1, 1, 0, 0, 100, 100},      // len = sqrt(2) truncated to 1
        {100, 1, 0, 0, 100, 1},
    };
    for (const Case &c : cases) {
        // No row expects 7, so an output left unwritten fails.
        int vx = 7, vy = 7;
        EXPECT_EQ(AimVector(c.toX, c.toY, c.fromX, c.fromY, &vx, &vy), 0);
        EXPECT_EQ(vx, c.vx) << c.toX << "," << c.toY;
        EXPECT_EQ(vy, c.vy) << c.toX << "," << c.toY;
    }
}

TEST(AimVector, SamePointHasNoDirection)
{
    int vx = 7, vy = 7;
    // Points away from the origin show that the zero length comes from the difference, not the
    // coordinates.
    EXPECT_EQ(AimVector(5, 5, 5, 5, &vx, &vy), -1);
    EXPECT_EQ(vx, 0);
    EXPECT_EQ(vy, 0);
}
