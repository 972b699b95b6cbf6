#include "app/SdlInput.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Window.h"

namespace sp {
namespace {
// Gives SDL's key name in lower case, such as "left shift"; a key without a name gives an empty
// string. The unsigned char matters because tolower is undefined for negative values.
std::string keyName(SDL_Keycode k) {
    std::string n = SDL_GetKeyName(k);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    return n;
}
}  // namespace

SdlInput::SdlInput(Engine& engine, Window& window) : engine_(engine), window_(window) {
    // The size is read here because pointer and finger handling needs it before any size event has
    // arrived.
    const glm::ivec2 size = window_.size();
    engine_.app().screenWidth = size.x;
    engine_.app().screenHeight = size.y;
}

void SdlInput::afterEvents() {
    // This only releases the pointer; capturing it again after the pause is left to other code.
    if (engine_.appPaused() && SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void SdlInput::handle(const SDL_Event& e) {
    using K = InputEvent::Kind;
    Input& in = engine_.input();
    const float w = static_cast<float>(engine_.app().screenWidth), h = static_cast<float>(engine_.app().screenHeight);
    switch (e.type) {
        case SDL_QUIT: engine_.app().quit(); break;
        case SDL_APP_WILLENTERBACKGROUND: engine_.setBackground(true); break;
        case SDL_APP_DIDENTERFOREGROUND: engine_.setBackground(false); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                engine_.setAppPaused(AppPause::FocusLost, true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                engine_.setAppPaused(AppPause::FocusLost, false);
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                engine_.app().screenWidth = e.window.data1;
                engine_.app().screenHeight = e.window.data2;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) window_.toggleFullscreen();
            in.queue({K::KeyDown, keyName(e.key.keysym.sym)});
            break;
        case SDL_KEYUP: in.queue({K::KeyUp, keyName(e.key.keysym.sym)}); break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers
            const bool relative = SDL_GetRelativeMouseMode();
            if (!relative) {
                // A free pointer moves over the UI; it never turns the view.
                InputEvent m{K::MouseMove};
                m.value = vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                in.queue(m);
                wasRelative_ = false;
                break;
            }
            // Entering relative mode warps the pointer, and that warp arrives as one huge motion:
            // it is not the player's hand, so it must not spin the view.
            const bool warp = !wasRelative_ || std::abs(e.motion.xrel) > w / 4 || std::abs(e.motion.yrel) > h / 4;
            wasRelative_ = true;
            if (!warp) {
                InputEvent d{K::MouseDelta};
                d.value = vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
                in.queue(d);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            InputEvent m{e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp};
            m.index = b;
            // A held pointer aims with the crosshair: its clicks land at the screen's centre, never on
            // whatever UI the hidden pointer last hovered.
            InputEvent pos{K::MouseMove};
            pos.value = SDL_GetRelativeMouseMode() ? vec2(w / 2.f, h / 2.f)
                                                   : vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            in.queue(pos);
            in.queue(m);
            break;
        }
        case SDL_MOUSEWHEEL: {
            InputEvent s{K::Scroll};
            s.value = vec2(0.f, e.wheel.preciseY);
            in.queue(s);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            InputEvent t{e.type == SDL_FINGERDOWN ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove};
            // Finger ids are 64-bit and arbitrary; fold them into small stable numbers.
            t.index = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            t.value = vec2(e.tfinger.x * w, e.tfinger.y * h);
            in.queue(t);
            break;
        }
        default: break;
    }
}

}  // namespace sp
