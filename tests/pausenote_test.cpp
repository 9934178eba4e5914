// SPDX-License-Identifier: MIT
#include "shell/pausenote.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "platform/screen.h"
#include "shell/game.h"
#include "tests/fixture.h"

using PauseNoteTest = HeadlessTest;

// Each case installs its own bindings before asking for the text, since the second line names the
// key bound to pause at that moment.
TEST_F(PauseNoteTest, SaysWhatGoesOn)
{
    struct Case {
        const char *what;
        int kind;
        int pauseKey;
        const char *second;
    } cases[] = {
        {"the pause key", GAME_PAUSE_KEY, KEY_H, "H to go on"},
        {"a pause key rebound", GAME_PAUSE_KEY, KEY_P, "P to go on"},
        {"the focus lost", GAME_PAUSE_FOCUS, KEY_H, "Back to this window to go on"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the defaults keeps the other controls bound; only the first key of the
        // pause control changes, so KEY_P must turn the line into "P to go on".
        int table[CONTROL_COUNT][KEY_BINDING_MAX];
        KeyBindingsDefault(table);
        table[CONTROL_PAUSE][0] = c.pauseKey;
        KeyBindingsSet(table);
        char first[PAUSE_NOTE_TEXT_MAX];
        char second[PAUSE_NOTE_TEXT_MAX];
        PauseNoteText(c.kind, first, second);
        EXPECT_STREQ(first, "Paused");
        EXPECT_STREQ(second, c.second);
    }
    // The bindings outlive the loop, so the last case's table would otherwise stay set after this
    // test.
    KeyBindingsReset();
}

// The note covers only its band, and going on puts back the frozen picture pixel for pixel, what
// the next frame's erasing takes for granted.
TEST_F(PauseNoteTest, GoingOnPutsThePictureBack)
{
    // The colours vary across the screen, so pixels put back in the wrong place show up where a
    // plain fill would hide them: x 300, y 10 gets 44, 10, 184.
    for (int y = 0; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++)
            putpixel(screen, x, y, makecol(x % 256, y % 256, (x * y) % 256));
    BITMAP *frozen = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    blit(screen, frozen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // Counts differing pixels from row top up to but not including bottom, so 140 and 180 cover
    // rows 140 to 179.
    auto changed = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; y++)
            for (int x = 0; x < SCREEN_WIDTH; x++)
                n += getpixel(screen, x, y) != getpixel(frozen, x, y);
        return n;
    };

    for (int kind : {GAME_PAUSE_KEY, GAME_PAUSE_FOCUS}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(PauseNoteShow(kind), 0);
        EXPECT_GT(changed(140, 180), 0) << "no note in the playfield's middle";
        EXPECT_EQ(changed(0, 140) + changed(180, SCREEN_HEIGHT), 0) << "drawn outside its band";
        ASSERT_EQ(PauseNoteShow(GAME_PAUSE_OVER), 0);
        EXPECT_EQ(changed(0, SCREEN_HEIGHT), 0) << "the picture is not whole again";
    }
    // A second note replaces the first rather than keeping the first note as the picture.
    PauseNoteShow(GAME_PAUSE_KEY);
    PauseNoteShow(GAME_PAUSE_FOCUS);
    // A single end must undo both notes.
    PauseNoteShow(GAME_PAUSE_OVER);
    EXPECT_EQ(changed(0, SCREEN_HEIGHT), 0);
    destroy_bitmap(frozen);
}
