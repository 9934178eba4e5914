// SPDX-License-Identifier: MIT
// What each tile code of the room maps depicts. The tile sheet draws code k at
// (36 * (k % 16), 36 * (k / 16)). "Open X" names the side on which the piece meets empty space
// in the maps; every piece is solid.
#include "rooms/map.h"

// Gives a readable name to each tile code, with the array position as the code, so the order of
// the strings is the data. Inserting or removing a string in the middle shifts the name of every
// later code, and the trailing numbers are comments that nothing checks. The same code finds the
// drawing through whole-number division: 35 gives column 35 % 16 = 3 and row 35 / 16 = 2, so its
// cell starts at (108, 72). More strings than TILE_CODES fail to compile, but fewer leave null
// pointers at the end, so a new code needs its name added here.
const char *const tileNames[TILE_CODES] = {
    "empty",                                   // 0
    "rock",                                    // 1
    "rock, cracked",                           // 2
    "rock, pebbled",                           // 3
    "rock, veined",                            // 4
    "rock, with ore",                          // 5
    "steel column, vertical",                  // 6: stands in rock or faces open space either side
    "ceiling with lamp, open below",           // 7
    "ceiling with vent, open below",           // 8
    "ceiling with pipes, open below",          // 9
    "frame corner, inner: column down, beam right",  // 10
    "steel beam, horizontal",                  // 11
    "steel beam, right end cap",               // 12
    "frame corner, outer top-left",            // 13
    "frame corner, outer top-right",           // 14
    "frame corner, outer bottom-left",         // 15
    "frame corner, outer bottom-right",        // 16
    "floor, left end, open above",             // 17
    "floor plate, open above",                 // 18
    "floor grating, open above",               // 19
    "floor with fountain spout, open above",   // 20
    "floor, right end, open above",            // 21
    "floor, left end over column",             // 22
    "floor with lamp, open above",             // 23
    "floor joint: column above, beam right",   // 24
    "steel column, top cap",                   // 25
    "steel column, foot",                      // 26
    "steel column, riveted",                   // 27
    "steel beam, left end cap",                // 28
    "steel beam, riveted",                     // 29
    "frame T: beam across, column down",       // 30
    "frame T: beam across, column up",         // 31
    "frame T: column, beam right",             // 32
    "frame T: column, beam left",              // 33
    "frame cross",                             // 34
    "rock surface, open above",                // 35
    "rock overhang, open below",               // 36
    "rock face, open left",                    // 37
    "rock face, open right",                   // 38
    "rock corner, open above and left",        // 39
    "rock corner, open above and right",       // 40
    "rock corner, open below and left",        // 41
    "rock corner, open below and right",       // 42
    "rock, inner corner, open above-left",     // 43
    "rock, inner corner, open above-right",    // 44
    "rock, inner corner, open below-left",     // 45
    "rock, inner corner, open below-right",    // 46
    "stalactites, rock above, open below",     // 47
    "stalagmites, rock below, open above",     // 48
    "mossy rock surface, open above",          // 49
    "crystal rock surface, open above",        // 50
    "crystal cluster",                         // 51
    "crystal cluster, hanging",                // 52
    "pipe, horizontal",                        // 53
    "pipe, vertical",                          // 54
    "pipe elbow, right and down",              // 55
    "pipe elbow, left and down",               // 56
    "pipe elbow, right and up",                // 57
    "pipe elbow, left and up",                 // 58
    "pipe with valve wheel",                   // 59
    "pipe junction",                           // 60
    "machine panel with lights",               // 61
    "machine panel with screen",               // 62
    "machine vent grille",                     // 63
    "machine fan",                             // 64
    "hazard-striped plate",                    // 65
    "metal crate",                             // 66
    "metal crate, marked",                     // 67
    "steel plate",                             // 68
    "steel plate, riveted",                    // 69
    "steel plate with grate",                  // 70
    "lattice girder, horizontal",              // 71
    "lattice girder, vertical",                // 72
    "grating block",                           // 73
    "wall lamp block",                         // 74
    "armoured window",                         // 75
    "cable duct, horizontal",                  // 76
    "cable duct, vertical",                    // 77
    "alien vines, hanging",                    // 78
    "alien pod",                               // 79
    "alien tendril mass",                      // 80
    "brick wall",                              // 81
    "brick wall, cracked",                     // 82
    "brick wall, coping on top",               // 83
    "carved stone block",                      // 84
    "carved stone glyph",                      // 85
    "carved stone pillar",                     // 86
    "ice block",                               // 87
    "ice ledge with icicles, open below",      // 88
    "ice surface with frost, open above",      // 89
    "lava rock with glowing cracks",           // 90
    "lava rock surface, glowing, open above",  // 91
    "obsidian",                                // 92
};
