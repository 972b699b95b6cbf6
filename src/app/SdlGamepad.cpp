/*
 * Holds at most one open SDL game controller and passes its buttons, sticks and triggers on to a
 * Gamepad as queued events. handle() ignores everything until start() has succeeded. From then on
 * device events open and close the controller, and input events count only when they carry the
 * open controller's instance id.
 */
#include "app/SdlGamepad.h"

#include "platform/engine/Gamepad.h"
#include "platform/engine/Log.h"
#include "platform/engine/SdlSubsystems.h"

namespace sp {
namespace {

// Returns false and leaves out unset for a button with no counterpart, so callers must test the
// result before reading it.
bool mapButton(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_GUIDE: out = PadButton::Guide; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
        default: return false;
    }
}

bool mapAxis(Uint8 a, PadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; return true;
        default: return false;
    }
}

}  // namespace

SdlGamepad::SdlGamepad(Gamepad* pad) : pad_(pad) {}

void SdlGamepad::start() {
    // A failed SDL start is final: it is logged once and not tried again. A null pad keeps
    // started_ false, which is why the other methods can use pad_ unchecked.
    if (!pad_ || started_ || failed_) return;
    {
        std::unique_lock lock(sdlSubsystemMutex(), std::try_to_lock);
        if (!lock.owns_lock()) return;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            failed_ = true;
            logWarning("gamepad: no game controller support: ", SDL_GetError());
            return;
        }
    }
    // From here on the destructor owes SDL a matching quit.
    started_ = true;
    // Plugged-in controllers also arrive as added events; opening one here covers a start with
    // the event queue already drained.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) open(i);
}

SdlGamepad::~SdlGamepad() {
    // The controller must be closed before its subsystem goes. This also queues a disconnect, so
    // the Gamepad has to outlive this object.
    close();
    if (started_) {
        // Waits for the mutex, unlike start(): a skipped quit would leave SDL's count of subsystem
        // users one too high.
        std::lock_guard lock(sdlSubsystemMutex());
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void SdlGamepad::open(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        logWarning("gamepad: cannot open controller ", deviceIndex, ": ", SDL_GetError());
        return;
    }
    controller_ = c;
    // Device indices shift as controllers come and go; the instance id stays the same while this
    // one is plugged in.
    id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    const char* name = SDL_GameControllerName(c);
    pad_->queueConnected(true, name ? name : "");
}

void SdlGamepad::close() {
    if (!controller_) return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    id_ = -1;
    pad_->queueConnected(false);
}

bool SdlGamepad::handle(const SDL_Event& e) {
    if (!started_) return false;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event which is a device index, as open() expects; in the removed, button
            // and axis events it is an instance id.
            if (!controller_) open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ && e.cdevice.which == id_) {
                close();
                // close() has cleared controller_, so this tries each device in turn until one
                // opens.
                for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
                    if (SDL_IsGameController(i)) open(i);
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            // Input from another controller is dropped but still reported as handled. With none
            // open, id_ is -1, which matches no real device.
            if (e.cbutton.which == id_ && mapButton(e.cbutton.button, b))
                pad_->queueButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis a;
            // SDL's axis values run from -32768 to 32767, so 32767 becomes 1 and 16384 about 0.5.
            if (e.caxis.which == id_ && mapAxis(e.caxis.axis, a))
                pad_->queueAxis(a, static_cast<float>(e.caxis.value) / 32767.f);
            return true;
        }
        default: return false;
    }
}

}  // namespace sp
