// SPDX-License-Identifier: MIT
// One game: the start sequence, the fixed-step loop, pause and quit, and the timing lines.
#include "shell/game.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "effects/explosion.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "rooms/features.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/continue.h"
#include "shell/gamestate.h"
#include "shell/pausenote.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "weapons/combat.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

constexpr clock_t TICKS_PER_STEP = 2;
constexpr clock_t TICKS_PER_SECOND = 100;
constexpr unsigned FOCUS_NAP_MS = 10;

clock_t GameClockSystem()
{
    struct tms unused;
    return times(&unused);
}

clock_t (*gameClock)() = GameClockSystem;
int (*gameStepGate)(int due, int stepRan, int *quitRequested);
void (*gameIdleHook)(long ticksUntilDue);
int gamePauseUnfocused;
int gamePauseShown;

static int GameFocusLost()
{
    return gamePauseUnfocused && WindowFocusLost();
}

// The raw clock is far above INT32_MAX after weeks of uptime and may wrap; the difference is
// taken in unsigned arithmetic, which wraps by definition, and read back as signed.
clock_t GameTicksSince(clock_t start, clock_t now)
{
    using Unsigned = std::make_unsigned_t<clock_t>;
    return static_cast<clock_t>(static_cast<Unsigned>(now) - static_cast<Unsigned>(start));
}

static int TrailsFree()
{
    for (int i = 0; i < TRAIL_COUNT; i++)
        TrailFree(i);
    return 0;
}

static int WeaponsRemove()
{
    for (int i = 0; i < WEAPON_SLOTS; i++)
        if (weapons[i])
            WeaponRemove(i);
    return 0;
}

static int SpecialsEnd()
{
    return SpecialsClear(0);
}

static int AmmoFill()
{
    std::copy(ammoStart, ammoStart + WEAPON_KIND_COUNT, ammo);
    return 0;
}

// The status lines go first; the room drawing covers only the playfield above them.
static int RocketSelect()
{
    return WeaponSelect(WEAPON_ROCKET);
}

static int RoomZeroEnter()
{
    roomIndex = 0;
    return RoomEnter(0);
}

static int (*const gameStarts[STATE_START_COUNT])() = {
    nullptr,          // STATE_KEPT
    nullptr,          // STATE_LEFTOVER
    TrailsFree,       // STATE_TRAILS_FREED
    WeaponsRemove,    // STATE_WEAPONS_REMOVED
    SpecialsEnd,      // STATE_SPECIALS_CLEARED
    AmmoFill,         // STATE_AMMO_FILLED
    SpriteReset,      // STATE_SPRITES_RESET
    RocketSelect,     // STATE_ROCKET_SELECTED
    RoomZeroEnter,    // STATE_ROOM_ZERO_ENTERED
    PlayerReset,      // STATE_SHIP_PLACED
    ExplosionsInit,   // STATE_EFFECTS_EMPTIED
};

int GameStart()
{
    for (int start = 0; start < STATE_START_COUNT; start++)
        if (gameStarts[start] && GameStateStartedBy(start))
            gameStarts[start]();
    return 0;
}

int GameLeftoversClear()
{
    for (int i = 0; i < stateTableCount; i++)
        if (stateTables[i].start == STATE_LEFTOVER)
            memset(stateTables[i].table, 0, stateTables[i].size);
    return 0;
}

int GameStep()
{
    // The ship shows where the previous step's PlayerStep put it.
    SpriteMoveXY(playerSprite, playerFacingLeft, playerX, playerY);
    SpecialsUpdate(roomIndex);
    WeaponsMove();
    WeaponsHitTargets();
    WeaponsCollide();
    PlayerHitCheck(playerSprite);
    PickupCollect(playerSprite);
    ExplosionsUpdate();
    InputEventsTake();
    KeyPoll();
    PlayerStep();
    return KeyDown(CONTROL_QUIT) ? 1 : 0;
}

// The close button ends a pause too: the game then ends as after Esc.
static void PauseWaitWhile(int held)
{
    do
        InputWaitPoll();
    while ((KeyDown(CONTROL_PAUSE) != 0) == (held != 0) && !WindowCloseRequested());
}

// Release, press, release. Nothing moves or is drawn meanwhile, and no other control is read.
static void GamePause()
{
    PauseWaitWhile(1);
    PauseWaitWhile(0);
    PauseWaitWhile(1);
}

// Asleep while the window is in the background: only --desktop asks for this wait.
static void GameFocusWait()
{
    while (GameFocusLost() && !WindowCloseRequested())
        InputWaitPass(FOCUS_NAP_MS);
}

static void PauseShown(int kind)
{
    if (gamePauseShown)
        PauseNoteShow(kind);
}

// After a frame: a switch or a picture asked for, then the pause key's pause or the focus's.
// Returns 1 when the game waited.
static int GameBetweenFrames()
{
    WindowServe();
    SoundServe();
    int waited = 0;
    if (KeyDown(CONTROL_PAUSE)) {
        PauseShown(GAME_PAUSE_KEY);
        GamePause();
        waited = 1;
    }
    if (GameFocusLost()) {
        PauseShown(GAME_PAUSE_FOCUS);
        GameFocusWait();
        waited = 1;
    }
    if (waited)
        PauseShown(GAME_PAUSE_OVER);
    return waited;
}

static void TimingLinePrint(const char *format, int count, clock_t elapsed)
{
    // In 64 bits: a count above 21 million (five days of steps) times 100 would overflow an int.
    const int64_t rate = elapsed > 0 ? int64_t{count} * TICKS_PER_SECOND / elapsed : 0;
    printf(format, count, static_cast<int>(elapsed / TICKS_PER_SECOND),
           static_cast<int>(elapsed % TICKS_PER_SECOND), static_cast<int>(rate));
}

int GameTimingPrint(int stepCount, int frameCount, clock_t elapsed)
{
    elapsed = std::max<clock_t>(elapsed, 0);
    TimingLinePrint("%d game \"frames\" in %d.%02d seconds: %d fps\n", stepCount, elapsed);
    TimingLinePrint("%d frames in %d.%02d seconds: %d fps\n", frameCount, elapsed);
    return 0;
}

// The loop from the game's first step, or its first after a continue.
static int GameLoop()
{
    int stepCount = 0;
    int frameCount = 0;
    int quitRequested = 0;
    int stepRan = 0;
    // Loop times are counted from startTick, so they stay small however long the machine is up.
    const clock_t startTick = gameClock();
    clock_t nextTick = 0;

    for (;;) {
        const clock_t now = GameTicksSince(startTick, gameClock());
        int due = nextTick < now;
        if (gameStepGate)
            due = gameStepGate(due, stepRan, &quitRequested);
        if (due) {
            nextTick += TICKS_PER_STEP;
            stepRan = 1;
            stepCount++;
            const int room = roomIndex;
            if (GameStep())
                quitRequested = 1;
            if (continueKeepOn && roomIndex != room)
                ContinueKeep();
            continue;
        }
        if (stepRan) {
            SpriteDrawAll();
            ScreenPresent();
            stepRan = 0;
            frameCount++;
            // The paused time is not caught up.
            if (GameBetweenFrames())
                nextTick = GameTicksSince(startTick, gameClock());
        }
        if (quitRequested || WindowCloseRequested())
            break;
        if (gameIdleHook)
            gameIdleHook(static_cast<long>(nextTick + 1 - GameTicksSince(startTick, gameClock())));
    }

    GameTimingPrint(stepCount, frameCount, GameTicksSince(startTick, gameClock()));
    return 0;
}

int GamePlay()
{
    GameStart();
    return GameLoop();
}

int GameContinue()
{
    if (ContinueEnter() != 0)
        return -1;
    return GameLoop();
}

int GameContinueFrom(const unsigned char *bytes, size_t size)
{
    if (ContinueEnterFrom(bytes, size) != 0)
        return -1;
    return GameLoop();
}
