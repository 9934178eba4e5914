// SPDX-License-Identifier: MIT
// Alien waves: aliens that appear along one edge and fly a built-in path script.
#pragma once

constexpr int ALIEN_COUNT = 8;
constexpr int ALIEN_PATH_COUNT = 16;

enum SpawnEdge {
    SPAWN_BOTTOM = 128,
    SPAWN_TOP = 129,
    SPAWN_LEFT = 130,
    SPAWN_RIGHT = 131
};

constexpr int PATH_END = 0;
constexpr int PATH_RANDOM = -1;
constexpr int PATH_FIRE = 0x4000;

struct PathStep {
    int duration;
    int dx, dy;
};

struct Alien {
    int x, y;   // x = -1: free slot
    int dx, dy;
    int sprite;
    int anim;
    int timer;
    int pathPos;   // -1: not started
};

extern const PathStep *const alienPaths[ALIEN_PATH_COUNT];   // data/paths.cpp

extern int waveActive;
extern int alienCount;
extern int waveLimit;
extern int waveEdge;
extern int waveSpriteType;
extern int wavePath;
extern int waveFirstCell;
extern int waveEndCell;
extern Alien aliens[ALIEN_COUNT];

// Returns 0, or -1 and starts nothing for an edge outside 128..131 or a cell range that is empty
// or reaches outside 0..16.
int WaveStart(int edge, int limit, int firstCell, int endCell);
int AliensUpdate();
int AlienKill(int i);
int WaveClear();   // ends the wave and its bullets, for SpecialsClear
