// SPDX-License-Identifier: MIT
// Game controllers: SDL's controller system alone (no SDL video), its device events for pads that
// come and go, and each pad's buttons, triggers and sticks read into the game's controls.
#include "platform/pad.h"

#include <allegro.h>
#include <SDL2/SDL.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

constexpr int PAD_MAX = 8;
constexpr int PAD_NAME_SIZE = 128;
constexpr double AXIS_TRAVEL = 32767.0;
// A stick within 22.5 degrees of an axis points along it alone; between, it holds both (8 ways).
constexpr double SECTOR_SINE_SQUARED = 0.14644660940672624;   // sin^2(22.5 degrees)

struct Pad {
    SDL_GameController *controller;   // none: a free slot
    SDL_JoystickID instance;
    unsigned held;     // PadBit inputs held at the last poll
    unsigned masked;   // held across a context switch or a focus change: ignored until let go
    char name[PAD_NAME_SIZE];
};

static Pad pads[PAD_MAX];
static int padStarted;
static int padContext = PAD_CONTEXT_PLAY;
static unsigned padInputsHeld;   // every pad's inputs that count, together
static unsigned padStepsHeldBefore;
static int padWeaponStep;
// Set from the library's display-switch thread.
static std::atomic<int> padFocused{1};

void (*padPollHook)();

int PadInputFind(const char *name)
{
    for (int i = 0; i < PAD_INPUT_COUNT; i++)
        if (strcasecmp(padInputs[i].name, name) == 0)
            return i;
    return -1;
}

static void PadSwitchIn()
{
    PadFocusChange(1);
}

static void PadSwitchOut()
{
    PadFocusChange(0);
}

int PadFocusChange(int focused)
{
    padFocused.store(focused ? 1 : 0);
    return 0;
}

// A D-Bus address for a socket: every byte but these escaped as %XX. `address` holds
// 3 * strlen(path) + 11 bytes.
static void PadBusAddressMake(const char *path, char *address)
{
    static const char plain[] = "-_/.\\*";
    size_t at = static_cast<size_t>(sprintf(address, "unix:path="));
    for (const char *c = path; *c; c++) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (isalnum(byte) || strchr(plain, byte))
            address[at++] = *c;
        else
            at += static_cast<size_t>(snprintf(address + at, 4, "%%%02x", byte));
    }
    address[at] = 0;
}

// With no session bus named, libdbus (which SDL loads) would autolaunch one for the display, and
// leave it running after the game: the user's own bus in the runtime folder is named instead, when
// there is one, else none. An address already set is the user's, and stays.
static void PadSessionBusName()
{
    if (getenv("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    char path[512];
    struct stat st;
    if (runtime && runtime[0] == '/' &&
        snprintf(path, sizeof path, "%s/bus", runtime) < static_cast<int>(sizeof path) &&
        stat(path, &st) == 0 && S_ISSOCK(st.st_mode)) {
        char address[3 * sizeof path + 16];
        PadBusAddressMake(path, address);
        setenv("DBUS_SESSION_BUS_ADDRESS", address, 0);
    } else {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    }
}

int PadStart()
{
    if (padStarted)
        return 0;
    // SDL would otherwise take SIGINT and SIGTERM from the game, and mute pads unless one of
    // its own windows has the focus; the focus here is the library's window's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const char *forced = getenv("TESSARIN_PAD_FAIL");
    if (forced && forced[0]) {
        fprintf(stderr, "tessarin: no game controllers (TESSARIN_PAD_FAIL is set); the keyboard "
                        "plays\n");
        return -1;
    }
    PadSessionBusName();
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "tessarin: no game controllers (%s); the keyboard plays\n", SDL_GetError());
        return -1;
    }
    padStarted = 1;
    padContext = PAD_CONTEXT_PLAY;
    padFocused.store(1);
    // Refused where the driver has no focus to report; the pads then always count.
    set_display_switch_callback(SWITCH_IN, PadSwitchIn);
    set_display_switch_callback(SWITCH_OUT, PadSwitchOut);
    return 0;
}

static void PadRelease(Pad &pad)
{
    SDL_GameControllerClose(pad.controller);
    pad = Pad{};
}

int PadStop()
{
    if (!padStarted)
        return 0;
    remove_display_switch_callback(PadSwitchIn);
    remove_display_switch_callback(PadSwitchOut);
    for (Pad &pad : pads)
        if (pad.controller)
            PadRelease(pad);
    padInputsHeld = 0;
    padStepsHeldBefore = 0;
    padWeaponStep = 0;
    SDL_Quit();
    padStarted = 0;
    return 0;
}

int PadStarted()
{
    return padStarted;
}

static Pad *PadFind(SDL_JoystickID instance)
{
    for (Pad &pad : pads)
        if (pad.controller && pad.instance == instance)
            return &pad;
    return nullptr;
}

static Pad *PadFree()
{
    for (Pad &pad : pads)
        if (!pad.controller)
            return &pad;
    return nullptr;
}

static void PadNote(const char *what, const char *name)
{
    printf("tessarin: %s: %s\n", what, name);
    fflush(stdout);
}

// SDL announces every pad present at its start this way too.
static void PadConnect(int deviceIndex)
{
    if (PadFind(SDL_JoystickGetDeviceInstanceID(deviceIndex)))
        return;
    const char *deviceName = SDL_GameControllerNameForIndex(deviceIndex);
    Pad *pad = PadFree();
    if (!pad) {
        PadNote("game controller ignored (too many connected)", deviceName ? deviceName : "?");
        return;
    }
    SDL_GameController *controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        fprintf(stderr, "tessarin: game controller not opened: %s\n", SDL_GetError());
        return;
    }
    pad->controller = controller;
    pad->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    const char *name = SDL_GameControllerName(controller);
    snprintf(pad->name, sizeof pad->name, "%s", name ? name : "unnamed");
    PadNote("game controller connected", pad->name);
}

static void PadDisconnect(SDL_JoystickID instance)
{
    Pad *pad = PadFind(instance);
    if (!pad)
        return;
    PadNote("game controller disconnected", pad->name);
    PadRelease(*pad);
}

// A joystick SDL has no mapping for is no game controller; the player can give it one.
static void PadJoystickNote(int deviceIndex)
{
    if (SDL_IsGameController(deviceIndex))
        return;
    const char *name = SDL_JoystickNameForIndex(deviceIndex);
    printf("tessarin: joystick without a game controller mapping (SDL_GAMECONTROLLERCONFIG can "
           "add one): %s\n",
           name ? name : "unnamed");
    fflush(stdout);
}

static void PadEventTake(const SDL_Event &event)
{
    if (event.type == SDL_CONTROLLERDEVICEADDED)
        PadConnect(event.cdevice.which);
    else if (event.type == SDL_CONTROLLERDEVICEREMOVED)
        PadDisconnect(event.cdevice.which);
    else if (event.type == SDL_JOYDEVICEADDED)
        PadJoystickNote(event.jdevice.which);
}

// Each axis once per poll, from -1 to 1 (a trigger from 0 to 1): SDL locks for every read.
struct PadAxes {
    double value[SDL_CONTROLLER_AXIS_MAX];
};

static PadAxes PadAxesRead(SDL_GameController *controller)
{
    PadAxes axes;
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; axis++) {
        const double value =
            SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis));
        axes.value[axis] = value < -AXIS_TRAVEL ? -1.0 : value / AXIS_TRAVEL;
    }
    return axes;
}

static int PadStickPartner(int axis)
{
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return SDL_CONTROLLER_AXIS_LEFTY;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return SDL_CONTROLLER_AXIS_LEFTX;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return SDL_CONTROLLER_AXIS_RIGHTY;
    default:
        return SDL_CONTROLLER_AXIS_RIGHTX;
    }
}

// Radial: the stick's distance from the centre decides whether it counts at all, its angle which
// of the directions it holds.
static int PadStickHeld(const PadAxes &axes, const PadInputSource &source)
{
    const double along = axes.value[source.sdlIndex] * source.sign;
    const double across = axes.value[PadStickPartner(source.sdlIndex)];
    const double lengthSquared = along * along + across * across;
    const double deadZone = padDeadZonePercent / 100.0;
    if (along <= 0 || lengthSquared <= deadZone * deadZone)
        return 0;
    return along * along > lengthSquared * SECTOR_SINE_SQUARED;
}

static int PadSourceHeld(SDL_GameController *controller, const PadAxes &axes,
                         const PadInputSource &source)
{
    switch (source.kind) {
    case PAD_SOURCE_BUTTON:
        return SDL_GameControllerGetButton(controller,
                                           static_cast<SDL_GameControllerButton>(source.sdlIndex));
    case PAD_SOURCE_TRIGGER:
        return axes.value[source.sdlIndex] * 100.0 > padTriggerPercent;
    default:
        return PadStickHeld(axes, source);
    }
}

static unsigned PadInputsRead(SDL_GameController *controller)
{
    const PadAxes axes = PadAxesRead(controller);
    unsigned held = 0;
    for (int i = 0; i < PAD_INPUT_COUNT; i++)
        if (PadSourceHeld(controller, axes, padInputs[i]))
            held |= PadBit(i);
    return held;
}

static void PadInputsCombine()
{
    padInputsHeld = 0;
    for (const Pad &pad : pads)
        padInputsHeld |= pad.held & ~pad.masked;
}

// A press of next or previous weapon is one step; pressed together they cancel.
static void PadWeaponStepTake()
{
    const unsigned next = PadDown(PAD_ACTION_WEAPON_NEXT) ? 1u : 0u;
    const unsigned previous = PadDown(PAD_ACTION_WEAPON_PREVIOUS) ? 2u : 0u;
    const unsigned pressed = (next | previous) & ~padStepsHeldBefore;
    padStepsHeldBefore = next | previous;
    padWeaponStep = ((pressed & 1u) ? 1 : 0) - ((pressed & 2u) ? 1 : 0);
}

int PadPoll()
{
    if (!padStarted)
        return 0;
    if (padPollHook)
        padPollHook();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        PadEventTake(event);
    const int focused = padFocused.load();
    for (Pad &pad : pads) {
        if (!pad.controller)
            continue;
        pad.held = PadInputsRead(pad.controller);
        pad.masked = focused ? pad.masked & pad.held : pad.held;
    }
    PadInputsCombine();
    PadWeaponStepTake();
    return 0;
}

unsigned padBindings[PAD_CONTEXT_COUNT][PAD_ACTION_COUNT];

static unsigned PadMask(const int inputs[PAD_BINDING_MAX])
{
    unsigned mask = 0;
    for (int i = 0; i < PAD_BINDING_MAX && inputs[i] != PAD_NONE; i++)
        if (inputs[i] >= 0 && inputs[i] < PAD_INPUT_COUNT)
            mask |= PadBit(inputs[i]);
    return mask;
}

int PadBindingsSet(const int inputs[PAD_ACTION_COUNT][PAD_BINDING_MAX])
{
    for (int a = 0; a < PAD_ACTION_COUNT; a++) {
        padBindings[PAD_CONTEXT_PLAY][a] = PadMask(inputs[a]);
        padBindings[PAD_CONTEXT_MENU][a] = 0;
    }
    padBindings[PAD_CONTEXT_MENU][CONTROL_FIRE] = PadMask(inputs[CONTROL_FIRE]) | PadBit(PAD_START);
    padBindings[PAD_CONTEXT_MENU][CONTROL_QUIT] = PadMask(inputs[CONTROL_QUIT]);
    return 0;
}

// padDefaults is constant data, in place before any initialiser runs.
[[maybe_unused]] static const int padBindingsStart = PadBindingsSet(padDefaults);

int PadDown(int action)
{
    if (action < 0 || action >= PAD_ACTION_COUNT)
        return 0;
    return (padInputsHeld & padBindings[padContext][action]) != 0;
}

unsigned PadInputsDown()
{
    return padInputsHeld;
}

int PadWeaponStep()
{
    return padWeaponStep;
}

int PadContextSet(int context)
{
    if (context < 0 || context >= PAD_CONTEXT_COUNT)
        return -1;
    if (context == padContext)
        return 0;
    padContext = context;
    for (Pad &pad : pads)
        pad.masked = pad.held;
    PadInputsCombine();
    padStepsHeldBefore = 0;
    padWeaponStep = 0;
    return 0;
}

int PadCount()
{
    int count = 0;
    for (const Pad &pad : pads)
        count += pad.controller != nullptr;
    return count;
}
