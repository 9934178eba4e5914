// SPDX-License-Identifier: MIT
// Trails: chains of segment sprites that follow the positions their owners push.
#pragma once

constexpr int TRAIL_COUNT = 16;
constexpr int TRAIL_SEGMENTS = 8;
constexpr int TRAIL_HISTORY = 64;
constexpr int TRAIL_NONE = -1;

struct Trail {
    int segments[TRAIL_SEGMENTS];
    int historyX[TRAIL_HISTORY];   // -1: not written since the trail was created
    int historyY[TRAIL_HISTORY];
    int head;
    int segmentCount;
    int filled;
    int spacing;
    int ascending;
    int inUse;
};

extern Trail trails[TRAIL_COUNT];

int TrailCreate(int count, int spacing, int ascending);
int TrailPush(int trail, int x, int y);
int TrailFree(int trail);
int TrailsDraw();
