// SPDX-License-Identifier: MIT
// Plays the real game headless along searched routes and records what it played, so the
// demos kept in demos/ come from the game's own start and step, never from a hand-edited file.
//   tessarin_pilot DIR          flies every flight and writes DIR/NAME.demo and DIR/NAME.expect
//   tessarin_pilot --expect DIR replays the demos in DIR and writes their .expect files afresh
//   tessarin_pilot --stress     fires everything at each wave and prints the most sprites in use
#include <allegro.h>

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "demo/demofile.h"
#include "demo/demoplay.h"
#include "effects/explosion.h"
#include "platform/input.h"
#include "platform/system.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/room.h"
#include "shell/game.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tools/pilot/expect.h"
#include "tools/pilot/forked.h"
#include "tools/pilot/route.h"
#include "weapons/weapon.h"

constexpr uint32_t Bit(int control)
{
    return 1u << control;
}

// What one flight held in each step, in its own order.
static std::vector<uint32_t> pilotSteps;
static int pilotReplans;   // times the real ship left the searched route

static uint32_t ShipInputControls(int input)
{
    return (input & SHIP_INPUT_LEFT ? Bit(CONTROL_LEFT) : 0) |
           (input & SHIP_INPUT_RIGHT ? Bit(CONTROL_RIGHT) : 0) |
           (input & SHIP_INPUT_UP ? Bit(CONTROL_UP) : 0);
}

static void PilotFail(const char *what)
{
    fprintf(stderr, "tessarin_pilot: %s (room %d, step %zu, ship at %d,%d facing %s, %d Rockets)\n",
            what, roomIndex, pilotSteps.size(), playerX, playerY, playerFacingLeft ? "left" : "right",
            ammo[WEAPON_ROCKET]);
    exit(1);
}

// ---- the game, headless ----

static void PilotLibraryStart()
{
    if (SystemHeadlessStart() != 0)
        PilotFail("the library does not start");
    SpriteInit(spriteSheet);
    SpriteSetTargets(screen, backBuffer);
}

static void PilotGameStart(unsigned seed)
{
    srand(seed);
    GameStart();
    pilotSteps.clear();
    pilotReplans = 0;
}

static int pilotPeakSprites, pilotPeakRoom;   // the most sprite slots in use after a step

// One step as the loop runs it when it keeps up: the step, then its frame.
static void PilotStep(uint32_t controls)
{
    DemoControlsApply(controls);
    GameStep();
    SpriteDrawAll();
    pilotSteps.push_back(controls);
    int inUse = 0;
    for (const Sprite &sprite : sprites)
        inUse += sprite.type != -1;
    if (inUse > pilotPeakSprites) {
        pilotPeakSprites = inUse;
        pilotPeakRoom = roomIndex;
    }
}

// ---- firing plans: the fire and weapon keys of a step, laid over the steering ----

// A plan sees whether the ship is lined up with what it hunts: level with it and facing it.
using FirePlan = uint32_t (*)(int stepInRoom, bool aimed);

static bool pilotHunting;
static int pilotTargetX, pilotTargetY;
static int pilotTargetReach;   // how far above or below the target the ship's y may be

static bool PilotAimed()
{
    if (!pilotHunting || std::abs(playerY - pilotTargetY) > pilotTargetReach)
        return false;
    return playerFacingLeft ? pilotTargetX < playerX - 32 : pilotTargetX > playerX + 32;
}

static uint32_t FireNone(int, bool)
{
    return 0;
}

// The weapon keys in turn, one per room: Rocket, Homer, Bouncer, and the empty Mine and Shield.
static const int tourWeaponKeys[] = {CONTROL_WEAPON1, CONTROL_WEAPON5, CONTROL_WEAPON4,
                                     CONTROL_WEAPON2, CONTROL_WEAPON3};

// Selects the room's weapon, holds fire long enough for one special, then taps the gun.
static uint32_t FireTour(int stepInRoom, bool)
{
    const int weaponKey = tourWeaponKeys[roomIndex % 5];
    if (stepInRoom == 0)
        return Bit(weaponKey);
    if (stepInRoom <= 21)
        return Bit(CONTROL_FIRE);
    return stepInRoom % 16 < 3 ? Bit(CONTROL_FIRE) : 0;
}

// The gun in bursts while lined up, and now and then a Homer or a Bouncer.
static uint32_t FireFight(int stepInRoom, bool aimed)
{
    const int cycle = stepInRoom % 240;
    if (cycle == 0)
        return Bit(stepInRoom / 240 % 2 ? CONTROL_WEAPON4 : CONTROL_WEAPON5);
    if (cycle <= 21)
        return Bit(CONTROL_FIRE);
    return aimed && stepInRoom % 4 < 2 ? Bit(CONTROL_FIRE) : 0;
}

// Rockets, held only while lined up so that none is wasted.
static uint32_t FireRockets(int stepInRoom, bool aimed)
{
    if (stepInRoom == 0)
        return Bit(CONTROL_WEAPON1);
    return aimed ? Bit(CONTROL_FIRE) : 0;
}

// Everything at once: a bullet, then fire held into a special from each weapon in turn while the
// ammunition lasts, released for one step to arm the gun again.
static uint32_t FireStress(int stepInRoom, bool)
{
    static const int order[] = {CONTROL_WEAPON4, CONTROL_WEAPON5, CONTROL_WEAPON1};
    const int cycle = stepInRoom % 22;
    if (cycle == 0)
        return 0;
    if (cycle == 20)
        return Bit(CONTROL_FIRE) | Bit(order[stepInRoom / 22 % 3]);
    return Bit(CONTROL_FIRE);
}

// ---- flying ----

static bool ShipIs(int room, const ShipState &s)
{
    return roomIndex == room && playerX == s.x && playerY == s.y && playerEntryEdge == s.entryEdge;
}

// Follows `inputs` from the field's start, firing by plan; false as soon as the real ship is not
// where the model puts it (a block fell), so the caller searches again.
static bool PilotFollow(const RouteField &f, const std::vector<int> &inputs, FirePlan fire,
                        int *stepInRoom, size_t most = SIZE_MAX)
{
    const int room = roomIndex;
    ShipState at = f.from;
    for (size_t i = 0; i < inputs.size() && i < most; i++) {
        const ShipStep expect = RouteStep(f, at, inputs[i]);
        PilotStep(ShipInputControls(inputs[i]) | fire((*stepInRoom)++, PilotAimed()));
        ShipState real = expect.end;
        real.room += room;
        if (!ShipIs(real.room, real)) {
            pilotReplans++;
            return false;
        }
        at = expect.end;
        if (expect.exits)
            return true;
    }
    return true;
}

// Leaves the room by its nearest exit.
static void PilotLeave(FirePlan fire, int stepInRoom = 0)
{
    const int room = roomIndex;
    RouteField f;
    for (int tries = 0; roomIndex == room; tries++) {
        if (tries == 50)
            PilotFail("the route out keeps failing");
        RouteFieldBuild(f);
        const std::vector<int> out = RouteOut(f);
        if (out.empty())
            PilotFail("no way out of the room");
        PilotFollow(f, out, fire, &stepInRoom);
    }
}

// The position nearest the ship for which `score` is least; the ship's own when nothing beats it.
template <typename Score>
static int PilotBest(const RouteField &f, Score score)
{
    int best = f.order[0];
    long bestScore = score(best);
    for (int id : f.order) {
        const long s = score(id) + 2L * f.distance[id];
        if (s < bestScore) {
            best = id;
            bestScore = s;
        }
    }
    return best;
}

// Holds the ship where it is: climbing and sinking in turn where there is no floor to rest on.
static int HoverInput(const RouteField &f, int targetY)
{
    const ShipState s = f.from;
    int best = 0;
    long bestScore = -1;
    for (int in = 0; in < SHIP_INPUTS; in++) {
        const ShipStep step = RouteStep(f, s, in);
        if (step.exits)
            continue;
        const long score = std::abs(step.end.y - targetY) * 4L + std::abs(step.end.x - s.x);
        if (bestScore < 0 || score < bestScore) {
            best = in;
            bestScore = score;
        }
    }
    return best;
}

// Where to fly: level with (x, y) give or take `reach`, and at most `range` to its side.
struct HuntTarget {
    int x = 240, y = 140;
    int reach = 8;
    int range = 200;
};

// Flies at the target from the side, level with it and at a firing distance, for `steps` steps or
// until `done` says so; the route is searched again every few steps as the target moves.
template <typename Target, typename Done>
static void PilotHunt(int steps, FirePlan fire, Target target, Done done)
{
    constexpr int REPLAN = 6;
    int stepInRoom = 0;
    RouteField f;
    const int room = roomIndex;
    while (stepInRoom < steps && !done() && roomIndex == room) {
        HuntTarget t;
        const bool any = target(&t);
        if (!any)
            t = HuntTarget{};   // nothing to hunt: wait mid-room
        const int tx = t.x, ty = t.y, reach = t.reach, range = t.range;
        RouteFieldBuild(f, 80);
        pilotHunting = any;
        pilotTargetX = tx;
        pilotTargetY = ty;
        pilotTargetReach = reach;
        auto score = [&](int id) {
            const long dy = std::max(0, std::abs(RouteY(id) - ty) - reach);
            const long dx = std::abs(RouteX(id) - tx);
            const long far = dx < 48 ? 48 - dx : dx > range ? dx - range : 0;
            // Arriving by a move away from the target leaves the ship facing the wrong way.
            // (Left and right together face right.)
            const int last = f.input[id] & (SHIP_INPUT_LEFT | SHIP_INPUT_RIGHT);
            const bool facesRight = last & SHIP_INPUT_RIGHT;
            const bool away = last != 0 && (RouteX(id) < tx ? !facesRight : facesRight);
            return 6 * dy + 2 * far + (away ? 8 : 0);
        };
        const int goal = PilotBest(f, score);
        std::vector<int> inputs = RouteTo(f, goal);
        if (inputs.empty()) {
            // There already: face the target and hold.
            int in = HoverInput(f, ty);
            const bool left = tx < playerX;
            if (left != (playerFacingLeft != 0))
                in = (in & SHIP_INPUT_UP) | (left ? SHIP_INPUT_LEFT : SHIP_INPUT_RIGHT);
            inputs.push_back(in);
        }
        PilotFollow(f, inputs, fire, &stepInRoom, REPLAN);
    }
    pilotHunting = false;
    if (roomIndex != room)
        PilotFail("the hunt left the room");
}

// The nearest live alien.
static bool AlienNearest(HuntTarget *t)
{
    long best = -1;
    for (const Alien &a : aliens) {
        if (!waveActive || a.x == -1)
            continue;
        const long dx = a.x - playerX, dy = a.y - playerY;
        if (best < 0 || dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            t->x = a.x;
            t->y = a.y;
        }
    }
    return best >= 0;
}

// The first standing block: a Rocket level with any of its rows hits it, if it is fired from
// close enough that its fall does not take it under the block.
static bool BlockStanding(HuntTarget *t)
{
    for (const Block &b : blocks)
        if (b.sprite > 0) {
            *t = {b.x + 16, b.y + 16, 24, 96};
            return true;
        }
    return false;
}

static bool MaceHeld()
{
    for (const Weapon *w : weapons)
        if (w && w->kind == WEAPON_MACE)
            return true;
    return false;
}

// Onto the room's pick-up until it is taken.
static void PilotCollect(FirePlan fire)
{
    const int room = roomIndex;
    int stepInRoom = 0;
    RouteField f;
    for (int tries = 0; pickupCount > 0 && roomIndex == room; tries++) {
        if (tries == 200)
            PilotFail("the pick-up cannot be reached");
        const Pickup *p = nullptr;
        for (const Pickup &q : pickups)
            if (q.x > 0)
                p = &q;
        if (!p)
            break;
        RouteFieldBuild(f);
        const int px = p->x, py = p->y;
        const int goal = PilotBest(f, [&](int id) {
            return 100L * (std::abs(RouteX(id) - px) + std::abs(RouteY(id) - py));
        });
        std::vector<int> inputs = RouteTo(f, goal);
        if (inputs.empty())
            inputs.push_back(HoverInput(f, py));
        PilotFollow(f, inputs, fire, &stepInRoom, 8);
    }
}

static void PilotLeaveRooms(int untilRoom, FirePlan fire)
{
    while (roomIndex < untilRoom)
        PilotLeave(fire);
}

// ---- the flights ----

struct FlightInfo {
    const char *name;
    unsigned seed;
    void (*fly)();
    int pauseAfter;   // the step after whose frame the recording pauses; -1: none
};

// Every room in turn and out of the last one, with the Mace from room 1 and every weapon key.
static void FlyTour()
{
    PilotLeave(FireTour);
    PilotCollect(FireTour);
    while (roomIndex < ROOM_COUNT)
        PilotLeave(FireTour);
}

// Long fights in the three wave rooms, and room 7's blocks shot down on the way.
static void FlyWaves()
{
    auto never = [] { return false; };
    PilotLeaveRooms(1, FireNone);
    PilotHunt(3000, FireFight, AlienNearest, never);
    PilotLeave(FireNone);
    PilotLeaveRooms(5, FireNone);
    PilotHunt(2500, FireFight, AlienNearest, never);
    PilotLeave(FireNone);
    PilotLeaveRooms(7, FireNone);
    PilotHunt(3000, FireRockets, BlockStanding, [] { return blockCount == 0; });
    if (blockCount != 0)
        PilotFail("room 7's blocks still stand");
    PilotLeave(FireNone);
    PilotHunt(3000, FireFight, AlienNearest, never);
    PilotLeave(FireNone);
}

// The Mace taken in room 1 and swung at the wave.
static void FlyMace()
{
    PilotLeave(FireNone);
    PilotCollect(FireNone);
    if (!MaceHeld())
        PilotFail("no Mace after the pick-up");
    PilotHunt(1500, FireNone, AlienNearest, [] { return false; });
    PilotLeave(FireNone);
    PilotLeave(FireNone);
}

// Not kept: the Mace taken, all ammunition saved for one wave room and fired there as fast as it
// goes, to see how near the sprite table's end the heaviest play comes.
template <int ROOM>
static void FlyStress()
{
    PilotLeave(FireNone);
    PilotCollect(FireNone);
    PilotLeaveRooms(ROOM, FireNone);
    PilotHunt(4000, FireStress, AlienNearest, [] { return false; });
}

// The same for a room of blocks: everything fired mid-room first, then the blocks shot down while
// the Bouncers still fly, for the blocks' big explosions to come on top.
template <int ROOM>
static void FlyStressBlocks()
{
    PilotLeave(FireNone);
    PilotCollect(FireNone);
    PilotLeaveRooms(ROOM, FireNone);
    PilotHunt(180, FireStress, [](HuntTarget *) { return false; }, [] { return false; });
    PilotHunt(3000, FireStress, BlockStanding, [] { return blockCount == 0; });
    PilotHunt(300, FireStress, [](HuntTarget *) { return false; }, [] { return false; });
}

static const FlightInfo stressFlights[] = {
    {"stress, room 1", 1, FlyStress<1>, -1},
    {"stress, room 2", 2, FlyStressBlocks<2>, -1},
    {"stress, room 7", 7, FlyStressBlocks<7>, -1},
    {"stress, room 5", 5, FlyStress<5>, -1},
    {"stress, room 8", 8, FlyStress<8>, -1},
};

static const FlightInfo flights[] = {
    {"tour", 73, FlyTour, -1},
    {"waves", 158, FlyWaves, -1},
    {"mace", 31, FlyMace, 700},
};

// ---- recording through the game's own loop and recorder ----

// The loop reads the clock once a pass; a tick a read makes every other pass a step, each followed
// by its frame, as on a machine that keeps up.
static clock_t recordClock;
static int recordClockReads;   // since the last key poll

static clock_t PilotRecordClock()
{
    recordClockReads++;
    return ++recordClock;
}

// The recorder takes a step's controls from the keyboard as the step begins, so the keys for step
// n + 1 go down during step n's poll. A pause is held, released, pressed and released again by the
// pause's own polls, with other keys mashed meanwhile, which the game must not read.
static size_t recordStep;
static int recordPauseAfter;
static int recordPausePhase;   // 0 playing; 1, 2, 3 the pause's three waits
static int recordPausePolls;
static int recordPauses;

static void PilotRecordKeys(size_t step)
{
    const uint32_t controls = step < pilotSteps.size() ? pilotSteps[step] : 0;
    for (int c = 0; c < CONTROL_COUNT; c++)
        key[keyMap[c]] = (controls & Bit(c)) ? 1 : 0;
}

static void PilotRecordPausePoll()
{
    constexpr int HOLD = 3, WAIT = 40;
    const int pause = keyMap[CONTROL_PAUSE];
    recordPausePolls++;
    if (recordPausePhase == 2) {
        // Released and waiting: fire, steer and quit keys do nothing now.
        key[keyMap[CONTROL_FIRE]] = static_cast<char>(recordPausePolls % 2);
        key[keyMap[CONTROL_LEFT]] = static_cast<char>(recordPausePolls % 2);
        key[keyMap[CONTROL_QUIT]] = recordPausePolls == WAIT / 2;
        if (recordPausePolls == WAIT) {
            PilotRecordKeys(recordStep);
            key[pause] = 1;
            recordPausePhase = 3;
            recordPausePolls = 0;
        }
        return;
    }
    if (recordPausePolls < HOLD)
        return;
    key[pause] = 0;
    recordPausePolls = 0;
    if (recordPausePhase == 1) {
        recordPausePhase = 2;
    } else {
        recordPausePhase = 0;
        recordPauses++;
    }
}

static void PilotRecordPoll()
{
    const int reads = recordClockReads;
    recordClockReads = 0;
    if (recordPausePhase != 0) {
        if (reads >= 2)
            PilotFail("the recording did not pause");
        PilotRecordPausePoll();
        return;
    }
    if (reads < 2)
        PilotFail("a key poll came between steps");
    // This poll belongs to step recordStep; the keys for the next one go down now.
    const bool pauseNow = static_cast<int>(recordStep) == recordPauseAfter;
    recordStep++;
    PilotRecordKeys(recordStep);
    if (pauseNow) {
        key[keyMap[CONTROL_PAUSE]] = 1;
        recordPausePhase = 1;
        recordPausePolls = 0;
    }
}

static std::vector<uint32_t> DemoStepsOf(int game)
{
    std::vector<uint32_t> steps;
    const DemoGame &g = demoGames[game];
    for (int r = g.firstRun; r < g.firstRun + g.runCount; r++)
        steps.insert(steps.end(), demoRuns[r].steps, demoRuns[r].controls);
    return steps;
}

static void PilotRecord(const FlightInfo &flight, const std::string &path, const DemoOutcome &planned)
{
    char error[DEMO_ERROR_SIZE];
    if (DemoRecordOpen(path.c_str(), flight.seed, error, sizeof error) != 0)
        PilotFail(error);
    srand(flight.seed);
    clock_t (*clockBefore)() = gameClock;
    gameClock = PilotRecordClock;
    keyPollHook = PilotRecordPoll;
    recordStep = 0;
    recordClock = recordClockReads = 0;
    recordPauseAfter = flight.pauseAfter;
    recordPausePhase = recordPauses = 0;
    PilotRecordKeys(0);
    DemoRecordGame();
    DemoOutcome recorded;   // the tables stay as the game left them
    DemoOutcomeTake(demoGames[0].steps, &recorded);
    PilotRecordKeys(SIZE_MAX);
    keyPollHook = [] {};
    gameClock = clockBefore;
    if (DemoRecordClose(error, sizeof error) != 0)
        PilotFail(error);
    if (flight.pauseAfter >= 0 && recordPauses != 1)
        PilotFail("the recording never paused");
    std::vector<uint32_t> want = pilotSteps;
    if (DemoStepsOf(0) != want)
        PilotFail("the recorder kept other controls than the ones played");
    const std::string diff = ExpectDiff(planned, recorded);
    if (!diff.empty())
        PilotFail(("the recorded game " + diff).c_str());
}

// Plays the demo file back as the replay tool does: the outcome it must have.
static DemoOutcome PilotReplay(const std::string &path)
{
    char error[DEMO_ERROR_SIZE];
    if (DemoLoad(path.c_str(), error, sizeof error) != 0 || demoGameCount != 1)
        PilotFail(error);
    DemoPlayAll(DEMO_NO_WAIT);
    return demoOutcomes[0];
}

static void PilotExpectWrite(const std::string &dir, const char *name, const DemoOutcome &o)
{
    const std::string path = dir + "/" + name + ".expect";
    FILE *out = fopen(path.c_str(), "w");
    if (!out || ExpectWrite(out, (std::string(name) + ".demo").c_str(), o) != 0 || fclose(out) != 0)
        PilotFail(("cannot write " + path).c_str());
}

// The game's own chatter (timing lines, full tables) goes to a log, so the pilot's own lines stand.
static void PilotQuiet(bool quiet)
{
    static int saved = -1;
    fflush(stdout);
    if (quiet) {
        saved = dup(1);
        FILE *log = fopen("/dev/null", "w");
        dup2(fileno(log), 1);
        fclose(log);
    } else if (saved >= 0) {
        dup2(saved, 1);
        close(saved);
        saved = -1;
    }
}

// Each play starts in a child of the untouched parent, so all three start from one state: the
// state the replay tool and a playback in the game start from.
template <typename Play>
static std::string PilotForked(const char *what, Play play)
{
    int status = 0;
    std::string bytes = ForkedRun(play, &status);
    if (status != 0) {
        fprintf(stderr, "tessarin_pilot: %s failed (status %d)\n", what, status);
        exit(1);
    }
    return bytes;
}

static DemoOutcome OutcomeOf(const std::string &bytes)
{
    DemoOutcome o{};
    if (bytes.size() >= sizeof o)
        memcpy(&o, bytes.data() + bytes.size() - sizeof o, sizeof o);
    else
        PilotFail("a play sent back no outcome");
    return o;
}

static int OutcomeSend(int fd, const DemoOutcome &o)
{
    return ForkedWrite(fd, &o, sizeof o) ? 0 : 1;
}

static void PilotFly(const FlightInfo &flight, const std::string &dir)
{
    // The flight: the controls of every step, then its outcome.
    const std::string flown = PilotForked("the flight", [&](int fd) {
        PilotGameStart(flight.seed);
        flight.fly();
        PilotStep(Bit(CONTROL_QUIT));   // the game ends as a player ends it
        DemoOutcome o;
        DemoOutcomeTake(static_cast<int>(pilotSteps.size()), &o);
        PilotQuiet(false);
        printf("%s: %zu steps, end room %d, %d replans, peak %d sprites (room %d); left: %d Rockets, "
               "%d Homers, %d Bouncers%s\n",
               flight.name, pilotSteps.size(), o.room, pilotReplans, pilotPeakSprites, pilotPeakRoom,
               ammo[WEAPON_ROCKET], ammo[WEAPON_HOMER], ammo[WEAPON_BOUNCER], MaceHeld() ? ", the Mace" : "");
        return ForkedWrite(fd, pilotSteps.data(), pilotSteps.size() * sizeof(uint32_t)) ? OutcomeSend(fd, o) : 1;
    });
    const DemoOutcome planned = OutcomeOf(flown);
    const size_t count = (flown.size() - sizeof planned) / sizeof(uint32_t);
    pilotSteps.assign(count, 0);
    memcpy(pilotSteps.data(), flown.data(), count * sizeof(uint32_t));
    const std::string path = dir + "/" + flight.name + ".demo";
    PilotForked("the recording", [&](int) {
        PilotRecord(flight, path, planned);
        return 0;
    });
    const DemoOutcome replayed = OutcomeOf(PilotForked("the replay", [&](int fd) {
        return OutcomeSend(fd, PilotReplay(path));
    }));
    const std::string diff = ExpectDiff(planned, replayed);
    if (!diff.empty())
        PilotFail(("the replayed demo " + diff).c_str());
    PilotExpectWrite(dir, flight.name, planned);
}

// Writes each kept demo's expect file afresh from a replay of the demo itself.
static void PilotExpectAll(const std::string &dir)
{
    for (const FlightInfo &flight : flights) {
        const std::string path = dir + "/" + flight.name + ".demo";
        const DemoOutcome o = OutcomeOf(PilotForked("the replay", [&](int fd) {
            return OutcomeSend(fd, PilotReplay(path));
        }));
        PilotExpectWrite(dir, flight.name, o);
        PilotQuiet(false);
        printf("%s: %d steps, end room %d, state %016" PRIX64 "\n", flight.name, o.steps, o.room,
               o.state);
        PilotQuiet(true);
    }
}

int main(int argc, char **argv)
{
    const bool expectOnly = argc == 3 && strcmp(argv[1], "--expect") == 0;
    const bool stress = argc == 2 && strcmp(argv[1], "--stress") == 0;
    if (argc != 2 && !expectOnly) {
        fprintf(stderr, "usage: %s [--expect] DIR | --stress\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[argc - 1];
    PilotLibraryStart();
    keyPollHook = [] {};
    PilotQuiet(true);
    if (stress)
        for (const FlightInfo &flight : stressFlights)
            PilotForked(flight.name, [&](int) {
                PilotGameStart(flight.seed);
                flight.fly();
                PilotQuiet(false);
                printf("%s: %zu steps, peak %d sprites (room %d); left: %d Rockets, %d Homers, "
                       "%d Bouncers\n", flight.name, pilotSteps.size(), pilotPeakSprites,
                       pilotPeakRoom, ammo[WEAPON_ROCKET], ammo[WEAPON_HOMER], ammo[WEAPON_BOUNCER]);
                return 0;
            });
    else if (expectOnly)
        PilotExpectAll(dir);
    else
        for (const FlightInfo &flight : flights)
            PilotFly(flight, dir);
    PilotQuiet(false);
    return 0;
}
