// SPDX-License-Identifier: MIT
// The pictures of the game kept in docs/screenshots: which kept demo each one comes from, and after
// which of its steps.
#pragma once

struct Shot {
    const char *name;   // docs/screenshots/NAME.png and NAME-2x.png
    const char *demo;   // demos/DEMO.demo, replayed from its start
    int step;           // the frame drawn after this step of its first game (1 is the first step)
};

constexpr int SHOT_COUNT = 3;
extern const Shot shots[SHOT_COUNT];
