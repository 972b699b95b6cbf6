// SDL's controllers through SdlGamepad, with SDL's virtual joysticks standing in for real ones. The
// controller subsystem starts after the first frame, so a pad already plugged in must still be seen.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/SdlGamepad.h"
#include "platform/engine/Gamepad.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class SdlGamepadTest : public EngineFixture {
protected:
    SdlGamepadTest() : pad(engine.addSystem<Gamepad>(engine)) {
        engine.registerScene({0, "S0", [](Engine&) {}});
        engine.loadSceneNow(0);
        joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    }
    ~SdlGamepadTest() override {
        if (joysticks) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    static int plugIn() { return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0); }
    void pumpInto(SdlGamepad& sdl) {
        SDL_PumpEvents();
        for (SDL_Event ev; SDL_PollEvent(&ev);) sdl.handle(ev);
        step();
    }
    Gamepad& pad;
    bool joysticks = false;
};

TEST_F(SdlGamepadTest, APadPluggedInBeforeTheStartIsSeenAndHotPlugStillWorks) {
    ASSERT_TRUE(joysticks) << SDL_GetError();
    const int first = plugIn();
    ASSERT_GE(first, 0) << SDL_GetError();
    SdlGamepad sdl(&pad);
    pumpInto(sdl);
    EXPECT_FALSE(sdl.started());
    EXPECT_FALSE(pad.connected()) << "nothing is opened before start()";

    sdl.start();
    ASSERT_TRUE(sdl.started());
    pumpInto(sdl);
    EXPECT_TRUE(pad.connected());
    sdl.start();  // a second call changes nothing
    pumpInto(sdl);
    EXPECT_TRUE(pad.connected());

    ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0);
    pumpInto(sdl);
    pumpInto(sdl);
    EXPECT_FALSE(pad.connected()) << "unplugging is still seen";

    const int second = plugIn();
    ASSERT_GE(second, 0);
    pumpInto(sdl);
    pumpInto(sdl);
    EXPECT_TRUE(pad.connected()) << "a pad plugged in later is still seen";
    SDL_JoystickDetachVirtual(second);
}

}  // namespace
}  // namespace sp::test
