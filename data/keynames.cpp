// SPDX-License-Identifier: MIT
// Every key a settings file can name: the library's KEY_ constants without the prefix, in the
// library's order, with the short label the menu shows for it.
#include "platform/input.h"

#include <allegro.h>

const KeyName keyNames[KEY_NAME_COUNT] = {
    {"A", KEY_A, "A"},                      // KEY_A
    {"B", KEY_B, "B"},                      // KEY_B
    {"C", KEY_C, "C"},                      // KEY_C
    {"D", KEY_D, "D"},                      // KEY_D
    {"E", KEY_E, "E"},                      // KEY_E
    {"F", KEY_F, "F"},                      // KEY_F
    {"G", KEY_G, "G"},                      // KEY_G
    {"H", KEY_H, "H"},                      // KEY_H
    {"I", KEY_I, "I"},                      // KEY_I
    {"J", KEY_J, "J"},                      // KEY_J
    {"K", KEY_K, "K"},                      // KEY_K
    {"L", KEY_L, "L"},                      // KEY_L
    {"M", KEY_M, "M"},                      // KEY_M
    {"N", KEY_N, "N"},                      // KEY_N
    {"O", KEY_O, "O"},                      // KEY_O
    {"P", KEY_P, "P"},                      // KEY_P
    {"Q", KEY_Q, "Q"},                      // KEY_Q
    {"R", KEY_R, "R"},                      // KEY_R
    {"S", KEY_S, "S"},                      // KEY_S
    {"T", KEY_T, "T"},                      // KEY_T
    {"U", KEY_U, "U"},                      // KEY_U
    {"V", KEY_V, "V"},                      // KEY_V
    {"W", KEY_W, "W"},                      // KEY_W
    {"X", KEY_X, "X"},                      // KEY_X
    {"Y", KEY_Y, "Y"},                      // KEY_Y
    {"Z", KEY_Z, "Z"},                      // KEY_Z
    {"0", KEY_0, "0"},                      // KEY_0
    {"1", KEY_1, "1"},                      // KEY_1
    {"2", KEY_2, "2"},                      // KEY_2
    {"3", KEY_3, "3"},                      // KEY_3
    {"4", KEY_4, "4"},                      // KEY_4
    {"5", KEY_5, "5"},                      // KEY_5
    {"6", KEY_6, "6"},                      // KEY_6
    {"7", KEY_7, "7"},                      // KEY_7
    {"8", KEY_8, "8"},                      // KEY_8
    {"9", KEY_9, "9"},                      // KEY_9
    {"0_PAD", KEY_0_PAD, "Pad 0"},          // KEY_0_PAD
    {"1_PAD", KEY_1_PAD, "Pad 1"},          // KEY_1_PAD
    {"2_PAD", KEY_2_PAD, "Pad 2"},          // KEY_2_PAD
    {"3_PAD", KEY_3_PAD, "Pad 3"},          // KEY_3_PAD
    {"4_PAD", KEY_4_PAD, "Pad 4"},          // KEY_4_PAD
    {"5_PAD", KEY_5_PAD, "Pad 5"},          // KEY_5_PAD
    {"6_PAD", KEY_6_PAD, "Pad 6"},          // KEY_6_PAD
    {"7_PAD", KEY_7_PAD, "Pad 7"},          // KEY_7_PAD
    {"8_PAD", KEY_8_PAD, "Pad 8"},          // KEY_8_PAD
    {"9_PAD", KEY_9_PAD, "Pad 9"},          // KEY_9_PAD
    {"F1", KEY_F1, "F1"},                   // KEY_F1
    {"F2", KEY_F2, "F2"},                   // KEY_F2
    {"F3", KEY_F3, "F3"},                   // KEY_F3
    {"F4", KEY_F4, "F4"},                   // KEY_F4
    {"F5", KEY_F5, "F5"},                   // KEY_F5
    {"F6", KEY_F6, "F6"},                   // KEY_F6
    {"F7", KEY_F7, "F7"},                   // KEY_F7
    {"F8", KEY_F8, "F8"},                   // KEY_F8
    {"F9", KEY_F9, "F9"},                   // KEY_F9
    {"F10", KEY_F10, "F10"},                // KEY_F10
    {"F11", KEY_F11, "F11"},                // KEY_F11
    {"F12", KEY_F12, "F12"},                // KEY_F12
    {"ESC", KEY_ESC, "Esc"},                // KEY_ESC
    {"TILDE", KEY_TILDE, "~"},              // KEY_TILDE
    {"MINUS", KEY_MINUS, "Minus"},          // KEY_MINUS
    {"EQUALS", KEY_EQUALS, "Equals"},       // KEY_EQUALS
    {"BACKSPACE", KEY_BACKSPACE, "Bksp"},   // KEY_BACKSPACE
    {"TAB", KEY_TAB, "Tab"},                // KEY_TAB
    {"OPENBRACE", KEY_OPENBRACE, "["},      // KEY_OPENBRACE
    {"CLOSEBRACE", KEY_CLOSEBRACE, "]"},    // KEY_CLOSEBRACE
    {"ENTER", KEY_ENTER, "Enter"},          // KEY_ENTER
    {"COLON", KEY_COLON, ";"},              // KEY_COLON
    {"QUOTE", KEY_QUOTE, "'"},              // KEY_QUOTE
    {"BACKSLASH", KEY_BACKSLASH, "\\"},     // KEY_BACKSLASH
    {"BACKSLASH2", KEY_BACKSLASH2, "\\ 2"}, // KEY_BACKSLASH2
    {"COMMA", KEY_COMMA, ","},              // KEY_COMMA
    {"STOP", KEY_STOP, "."},                // KEY_STOP
    {"SLASH", KEY_SLASH, "/"},              // KEY_SLASH
    {"SPACE", KEY_SPACE, "Space"},          // KEY_SPACE
    {"INSERT", KEY_INSERT, "Insert"},       // KEY_INSERT
    {"DEL", KEY_DEL, "Delete"},             // KEY_DEL
    {"HOME", KEY_HOME, "Home"},             // KEY_HOME
    {"END", KEY_END, "End"},                // KEY_END
    {"PGUP", KEY_PGUP, "PgUp"},             // KEY_PGUP
    {"PGDN", KEY_PGDN, "PgDn"},             // KEY_PGDN
    {"LEFT", KEY_LEFT, "Left"},             // KEY_LEFT
    {"RIGHT", KEY_RIGHT, "Right"},          // KEY_RIGHT
    {"UP", KEY_UP, "Up"},                   // KEY_UP
    {"DOWN", KEY_DOWN, "Down"},             // KEY_DOWN
    {"SLASH_PAD", KEY_SLASH_PAD, "Pad /"},  // KEY_SLASH_PAD
    {"ASTERISK", KEY_ASTERISK, "Pad *"},    // KEY_ASTERISK
    {"MINUS_PAD", KEY_MINUS_PAD, "Pad -"},  // KEY_MINUS_PAD
    {"PLUS_PAD", KEY_PLUS_PAD, "Pad +"},    // KEY_PLUS_PAD
    {"DEL_PAD", KEY_DEL_PAD, "PadDel"},     // KEY_DEL_PAD
    {"ENTER_PAD", KEY_ENTER_PAD, "PadEnt"}, // KEY_ENTER_PAD
    {"PRTSCR", KEY_PRTSCR, "PrtScr"},       // KEY_PRTSCR
    {"PAUSE", KEY_PAUSE, "Pause"},          // KEY_PAUSE
    {"ABNT_C1", KEY_ABNT_C1, "ABNT1"},      // KEY_ABNT_C1
    {"YEN", KEY_YEN, "Yen"},                // KEY_YEN
    {"KANA", KEY_KANA, "Kana"},             // KEY_KANA
    {"CONVERT", KEY_CONVERT, "Conv"},       // KEY_CONVERT
    {"NOCONVERT", KEY_NOCONVERT, "NoConv"}, // KEY_NOCONVERT
    {"AT", KEY_AT, "@"},                    // KEY_AT
    {"CIRCUMFLEX", KEY_CIRCUMFLEX, "^"},    // KEY_CIRCUMFLEX
    {"COLON2", KEY_COLON2, ":"},            // KEY_COLON2
    {"KANJI", KEY_KANJI, "Kanji"},          // KEY_KANJI
    {"EQUALS_PAD", KEY_EQUALS_PAD, "Pad ="}, // KEY_EQUALS_PAD
    {"BACKQUOTE", KEY_BACKQUOTE, "`"},      // KEY_BACKQUOTE
    {"SEMICOLON", KEY_SEMICOLON, ";"},      // KEY_SEMICOLON
    {"COMMAND", KEY_COMMAND, "Cmd"},        // KEY_COMMAND
    {"UNKNOWN1", KEY_UNKNOWN1, "Key 1"},    // KEY_UNKNOWN1
    {"UNKNOWN2", KEY_UNKNOWN2, "Key 2"},    // KEY_UNKNOWN2
    {"UNKNOWN3", KEY_UNKNOWN3, "Key 3"},    // KEY_UNKNOWN3
    {"UNKNOWN4", KEY_UNKNOWN4, "Key 4"},    // KEY_UNKNOWN4
    {"UNKNOWN5", KEY_UNKNOWN5, "Key 5"},    // KEY_UNKNOWN5
    {"UNKNOWN6", KEY_UNKNOWN6, "Key 6"},    // KEY_UNKNOWN6
    {"UNKNOWN7", KEY_UNKNOWN7, "Key 7"},    // KEY_UNKNOWN7
    {"UNKNOWN8", KEY_UNKNOWN8, "Key 8"},    // KEY_UNKNOWN8
    {"LSHIFT", KEY_LSHIFT, "LShift"},       // KEY_LSHIFT
    {"RSHIFT", KEY_RSHIFT, "RShift"},       // KEY_RSHIFT
    {"LCONTROL", KEY_LCONTROL, "L Ctrl"},   // KEY_LCONTROL
    {"RCONTROL", KEY_RCONTROL, "R Ctrl"},   // KEY_RCONTROL
    {"ALT", KEY_ALT, "Alt"},                // KEY_ALT
    {"ALTGR", KEY_ALTGR, "AltGr"},          // KEY_ALTGR
    {"LWIN", KEY_LWIN, "L Win"},            // KEY_LWIN
    {"RWIN", KEY_RWIN, "R Win"},            // KEY_RWIN
    {"MENU", KEY_MENU, "Menu"},             // KEY_MENU
    {"SCRLOCK", KEY_SCRLOCK, "ScrLk"},      // KEY_SCRLOCK
    {"NUMLOCK", KEY_NUMLOCK, "NumLk"},      // KEY_NUMLOCK
    {"CAPSLOCK", KEY_CAPSLOCK, "CapsLk"},   // KEY_CAPSLOCK
};
