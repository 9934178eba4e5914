// SPDX-License-Identifier: MIT
#include "platform/input.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include "tests/fixture.h"

namespace {

class KeyBindingsTest : public HeadlessTest {
protected:
    void TearDown() override
    {
        KeyBindingsReset();
        for (int i = 0; i < KEY_MAX; i++)
            key[i] = 0;
    }

    static void Bind(int control, std::initializer_list<int> codes)
    {
        int table[CONTROL_COUNT][KEY_BINDING_MAX];
        for (int c = 0; c < CONTROL_COUNT; c++)
            for (int i = 0; i < KEY_BINDING_MAX; i++)
                table[c][i] = keyBindings[c][i];
        int i = 0;
        for (int code : codes)
            table[control][i++] = code;
        while (i < KEY_BINDING_MAX)
            table[control][i++] = 0;
        KeyBindingsSet(table);
    }

    // The controls held, as bits, with exactly these keys down.
    static unsigned HeldWith(std::initializer_list<int> codes)
    {
        for (int i = 0; i < KEY_MAX; i++)
            key[i] = 0;
        for (int code : codes)
            key[code] = 1;
        unsigned held = 0;
        for (int c = 0; c < CONTROL_COUNT; c++)
            held |= KeyDown(c) ? 1u << c : 0u;
        return held;
    }
};

constexpr unsigned Bit(int control)
{
    return 1u << control;
}

TEST_F(KeyBindingsTest, StartAsTheDefaultMapOneKeyAControl)
{
    for (int c = 0; c < CONTROL_COUNT; c++) {
        EXPECT_EQ(keyBindings[c][0], keyMap[c]) << c;
        for (int i = 1; i < KEY_BINDING_MAX; i++)
            EXPECT_EQ(keyBindings[c][i], 0) << c;
    }
}

// Every key of a row counts; the old key stops counting once replaced; a row of none reads
// nothing; one key on two controls holds both.
TEST_F(KeyBindingsTest, EachControlReadsEveryKeyOfItsRow)
{
    Bind(CONTROL_FIRE, {KEY_LCONTROL, KEY_X});
    Bind(CONTROL_RIGHT, {KEY_D});
    Bind(CONTROL_WEAPON3, {});
    Bind(CONTROL_PAUSE, {KEY_P, KEY_LEFT});
    struct Case {
        std::initializer_list<int> keys;
        unsigned held;
    } cases[] = {
        {{KEY_LCONTROL}, Bit(CONTROL_FIRE)},
        {{KEY_X}, Bit(CONTROL_FIRE)},
        {{KEY_SPACE}, 0},
        {{KEY_RIGHT}, 0},
        {{KEY_D}, Bit(CONTROL_RIGHT)},
        {{KEY_3}, 0},
        {{KEY_LEFT}, Bit(CONTROL_LEFT) | Bit(CONTROL_PAUSE)},
        {{KEY_H}, 0},
        {{KEY_D, KEY_X, KEY_UP}, Bit(CONTROL_RIGHT) | Bit(CONTROL_FIRE) | Bit(CONTROL_UP)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HeldWith(c.keys), c.held) << "first key " << *c.keys.begin();
}

// Codes that are no key are dropped and the row closes up, so a row never reads key[0] or past
// the array.
TEST_F(KeyBindingsTest, CodesOutsideTheKeyArrayAreDropped)
{
    Bind(CONTROL_FIRE, {0, -5, KEY_MAX, KEY_Z});
    EXPECT_EQ(keyBindings[CONTROL_FIRE][0], KEY_Z);
    EXPECT_EQ(keyBindings[CONTROL_FIRE][1], 0);
    EXPECT_EQ(HeldWith({KEY_Z}), Bit(CONTROL_FIRE));
}

// Alt+Enter is the display's: Enter bound to a control does not count while Alt is down, the
// keypad's Enter and Alt bound on its own still do.
TEST_F(KeyBindingsTest, EnterWithAltIsNoControl)
{
    Bind(CONTROL_FIRE, {KEY_ENTER, KEY_ENTER_PAD});
    Bind(CONTROL_UP, {KEY_ALT});
    EXPECT_EQ(HeldWith({KEY_ENTER}), Bit(CONTROL_FIRE));
    EXPECT_EQ(HeldWith({KEY_ENTER, KEY_ALT}), Bit(CONTROL_UP));
    EXPECT_EQ(HeldWith({KEY_ENTER, KEY_ALTGR}), 0u);
    EXPECT_EQ(HeldWith({KEY_ENTER_PAD, KEY_ALT}), Bit(CONTROL_FIRE) | Bit(CONTROL_UP));
}

// A playback's controls come from the demo, whatever the keys are bound to; the pause stays on
// the keyboard.
TEST_F(KeyBindingsTest, ControlsFromADemoIgnoreTheBindings)
{
    Bind(CONTROL_FIRE, {KEY_LCONTROL});
    Bind(CONTROL_PAUSE, {KEY_P});
    const unsigned controls = Bit(CONTROL_FIRE) | Bit(CONTROL_PAUSE);
    keyControlsSource = &controls;
    EXPECT_EQ(HeldWith({}), Bit(CONTROL_FIRE));
    EXPECT_EQ(HeldWith({KEY_P}), Bit(CONTROL_FIRE) | Bit(CONTROL_PAUSE));
    keyControlsSource = nullptr;
}

}   // namespace
