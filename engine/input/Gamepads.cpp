/*
 * Turns SDL controller events into one merged pad state. Handle updates the record of the pad an
 * event names, then Publish recomputes the combined stick, buttons and connection from the open
 * pads and passes them to Input. Because the whole state is rebuilt, removing a pad's record is
 * enough to release what it held. The records own their SDL controllers: Open acquires them, and
 * Close or the destructor gives them back.
 */
#include "engine/input/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace engine {

namespace {

std::optional<PadButton> ButtonOf(Uint8 button) {
  switch (static_cast<SDL_GameControllerButton>(button)) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpRight;
    case SDL_CONTROLLER_BUTTON_MISC1: return PadButton::Misc1;
    case SDL_CONTROLLER_BUTTON_PADDLE1: return PadButton::Paddle1;
    case SDL_CONTROLLER_BUTTON_PADDLE2: return PadButton::Paddle2;
    case SDL_CONTROLLER_BUTTON_PADDLE3: return PadButton::Paddle3;
    case SDL_CONTROLLER_BUTTON_PADDLE4: return PadButton::Paddle4;
    case SDL_CONTROLLER_BUTTON_TOUCHPAD: return PadButton::Touchpad;
    // Buttons without a counterpart here are dropped by Handle.
    default: return std::nullopt;
  }
}

// SDL's axes run from -32768 to 32767 with down positive; the game's stick has up positive.
float AxisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

// A failed start is remembered rather than reported: Open then does nothing and no pad ever
// appears.
Gamepads::Gamepads() { started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

Gamepads::~Gamepads() {
  // Controllers are closed while the subsystem that owns them is still running.
  for (const Pad& pad : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// True means the event was about a pad, even if it changed nothing, such as one from a pad that is
// not open.
bool Gamepads::Handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event SDL's which is a device index; in the other pad events it is the joystick
      // instance id.
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(event.caxis.which);
      if (!pad) return true;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        pad->stick.x = AxisValue(event.caxis.value);
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // A stick pushed fully up arrives as -32768, which AxisValue clamps to -1, so y becomes 1.
        pad->stick.y = -AxisValue(event.caxis.value);
      } else {
        // The right stick and the triggers are taken but not stored, and they do not make this pad
        // the stick's owner.
        return true;
      }
      stickOf_ = pad->id;
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = Find(event.cbutton.which);
      const auto button = ButtonOf(event.cbutton.button);
      if (!pad || !button) return true;
      pad->buttons[static_cast<std::size_t>(*button)] = event.type == SDL_CONTROLLERBUTTONDOWN;
      break;
    }
    default:
      return false;
  }
  Publish(input);
  return true;
}

void Gamepads::Open(int deviceIndex) {
  if (!started_) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  // Device indices shift as pads come and go, so the record is kept under the instance id.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // SDL may announce a pad that is open already; it is the same pad.
  if (Find(id)) {
    SDL_GameControllerClose(controller);
    return;
  }
  Pad pad;
  pad.controller = controller;
  pad.id = id;
  pads_.push_back(pad);
}

void Gamepads::Close(std::int32_t id) {
  const auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  if (it == pads_.end()) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->controller));
  pads_.erase(it);
  // With no owner the published stick is centred until a remaining pad's left stick moves, even if
  // one is being held over.
  if (stickOf_ == id) stickOf_ = -1;
}

// The pointer goes stale once Open or Close changes pads_, so use it at once and don't keep it.
Gamepads::Pad* Gamepads::Find(std::int32_t id) {
  for (Pad& pad : pads_)
    if (pad.id == id) return &pad;
  return nullptr;
}

void Gamepads::Publish(Input& input) const {
  Vec2 stick{0.0f};
  for (const Pad& pad : pads_)
    if (pad.id == stickOf_) stick = pad.stick;
  input.SetPadStick(stick);
  for (std::size_t b = 0; b < static_cast<std::size_t>(PadButton::Count); ++b) {
    // If two pads hold A and one lets go, the other still keeps it down.
    const bool down = std::any_of(pads_.begin(), pads_.end(), [b](const Pad& p) { return p.buttons[b]; });
    input.SetPadButton(static_cast<PadButton>(b), down);
  }
  input.SetPadConnected(!pads_.empty());
}

}  // namespace engine
