// One game: the start sequence, the fixed-step loop, pause and quit, and the timing lines.
#include "shell/game.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "rooms/features.h"
#include "rooms/room.h"
#include "rooms/specials.h"
#include "shell/input.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "weapons/combat.h"
#include "weapons/explosion.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

constexpr clock_t TICKS_PER_STEP = 2;

clock_t GameClockSystem()
{
    struct tms unused;
    return times(&unused);
}

clock_t (*gameClock)() = GameClockSystem;

int GameStart()
{
    for (int i = 0; i < TRAIL_COUNT; i++)
        TrailFree(i);
    for (int i = 0; i < WEAPON_SLOTS; i++)
        if (weapons[i])
            WeaponRemove(i);
    SpecialsClear(0);
    memcpy(ammo, ammoStart, sizeof ammo);
    SpriteReset();
    WeaponSelect(WEAPON_ROCKET);
    roomIndex = 0;
    RoomEnter(0);
    PlayerReset();
    return 0;
}

// Returns 1 when the quit control is held at the end of the step.
int GameStep()
{
    SpriteMoveXY(playerSprite, playerFacingLeft, playerX, playerY);
    SpecialsUpdate(roomIndex);
    WeaponsMove();
    WeaponsHitTargets();
    WeaponsCollide();
    PlayerHitCheck(playerSprite);
    PickupCollect(playerSprite);
    ExplosionsUpdate();
    KeyPoll();
    PlayerStep();
    return KeyDown(CONTROL_QUIT);
}

static void PauseWaitUntil(int held)
{
    for (;;) {
        KeyPoll();
        if ((KeyDown(CONTROL_PAUSE) != 0) == (held != 0))
            return;
    }
}

// Release, press, release; the time spent paused is not caught up afterwards.
static void GamePause()
{
    PauseWaitUntil(0);
    PauseWaitUntil(1);
    PauseWaitUntil(0);
}

static void TimingLinePrint(const char *format, int count, clock_t elapsed)
{
    const int64_t rate = elapsed > 0 ? int64_t{count} * 100 / elapsed : 0;
    printf(format, count, static_cast<int>(elapsed / 100), static_cast<int>(elapsed % 100),
           static_cast<int>(rate));
}

int GamePlay()
{
    GameStart();
    int stepCount = 0;
    int frameCount = 0;
    int quitRequested = 0;
    int stepRan = 0;
    // Ticks are counted from the start of the game: the raw clock is far above INT32_MAX on a
    // machine that has been up for weeks.
    const clock_t startTick = gameClock();
    clock_t nextTick = 0;
    ExplosionsInit();

    for (;;) {
        const clock_t now = gameClock() - startTick;
        if (nextTick < now) {
            nextTick += TICKS_PER_STEP;
            stepRan = 1;
            if (GameStep())
                quitRequested = 1;
            stepCount++;
            continue;
        }
        if (stepRan) {
            SpriteDrawAll();
            stepRan = 0;
            frameCount++;
            KeyPoll();
            if (KeyDown(CONTROL_PAUSE)) {
                GamePause();
                nextTick = gameClock() - startTick;
            }
        }
        if (quitRequested)
            break;
    }

    const clock_t elapsed = gameClock() - startTick;
    TimingLinePrint("%d game \"frames\" in %d.%02d seconds: %d fps\n", stepCount, elapsed);
    TimingLinePrint("%d frames in %d.%02d seconds: %d fps\n", frameCount, elapsed);
    return 0;
}
