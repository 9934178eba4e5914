// SPDX-License-Identifier: MIT
// Virtual game controllers through SDL's virtual joystick driver.
#include "platform/padvirtual.h"

#include <SDL2/SDL.h>

#include <algorithm>

// Plays the part of the hardware: each slot holds an open SDL joystick whose buttons and axes are
// set by code, and a null entry is a free slot. PadVirtualAttach fills a slot and returns its
// index, which the other calls take to find the joystick again. The game is not told directly; it
// learns of these pads through SDL's device events and reads them like any other.
static SDL_Joystick *virtualPads[PAD_VIRTUAL_MAX];

// A virtual axis spans -32768 to 32767 however it is mapped: a trigger at rest is at -32768, not 0.
static Sint16 PadVirtualTriggerRaw(int value)
{
    // Stretches 0 to 32767 over the whole axis: 0 gives -32767, 16384 gives 1 and 32767 gives
    // 32767.
    return static_cast<Sint16>(std::clamp(value, 0, 32767) * 2 - 32767);
}

int PadVirtualAttach(const char *name)
{
    SDL_Joystick **unused = std::find(virtualPads, virtualPads + PAD_VIRTUAL_MAX, nullptr);
    if (unused == virtualPads + PAD_VIRTUAL_MAX || !SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return -1;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With every axis and button present, SDL's controller enum values serve directly as the
    // indices in PadVirtualSet.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex < 0)
        return -1;
    SDL_Joystick *joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
        SDL_JoystickDetachVirtual(deviceIndex);
        return -1;
    }
    const int slot = static_cast<int>(unused - virtualPads);
    virtualPads[slot] = joystick;
    // A trigger axis left at 0 would be halfway along its travel, and so read as half pressed.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadVirtualTriggerRaw(0));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadVirtualTriggerRaw(0));
    return slot;
}

static SDL_Joystick *PadVirtualFind(int slot)
{
    return slot >= 0 && slot < PAD_VIRTUAL_MAX ? virtualPads[slot] : nullptr;
}

int PadVirtualSet(int slot, const char *input, int value)
{
    SDL_Joystick *joystick = PadVirtualFind(slot);
    if (!joystick)
        return -1;
    // Button names are tried first, then axes; any nonzero value presses a button.
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(input);
    if (button != SDL_CONTROLLER_BUTTON_INVALID)
        return SDL_JoystickSetVirtualButton(joystick, button, value ? 1 : 0);
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(input);
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return SDL_JoystickSetVirtualAxis(joystick, axis, PadVirtualTriggerRaw(value));
    if (axis != SDL_CONTROLLER_AXIS_INVALID)
        return SDL_JoystickSetVirtualAxis(joystick, axis,
                                          static_cast<Sint16>(std::clamp(value, -32768, 32767)));
    return -1;
}

int PadVirtualDetach(int slot)
{
    SDL_Joystick *joystick = PadVirtualFind(slot);
    if (!joystick)
        return -1;
    // Taken before the close, after which the handle may not be used. The device is then looked up
    // by this id, since device indices shift as pads come and go.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
    virtualPads[slot] = nullptr;
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        if (SDL_JoystickGetDeviceInstanceID(i) == instance)
            return SDL_JoystickDetachVirtual(i);
    return -1;
}

int PadVirtualDetachAll()
{
    // Empty slots just return -1, so this may be called with no pad attached.
    for (int slot = 0; slot < PAD_VIRTUAL_MAX; slot++)
        PadVirtualDetach(slot);
    return 0;
}
