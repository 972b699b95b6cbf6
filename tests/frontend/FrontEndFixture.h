// An engine with the systems the shop and level selection use (UI, tweens, headless audio,
// physics), the ad networks with the facade, and empty stand-ins for scenes 0-5 so loads land.
#pragma once

#include <string>

#include "ads/adstest.h"
#include "platform/adnet/AdNet.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/audio/scene/AudioSystem.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/tween/scene/TweenSystem.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiBuilders.h"
#include "support/EngineFixture.h"

namespace sp::test {

class FrontEndFixture : public EngineFixture {
protected:
    FrontEndFixture() {
        engine.addSystem<ui::UiSystem>(engine);
        engine.addSystem<ui::EventSystem>(engine);
        engine.addSystem<TweenSystem>();
        audio = &engine.addSystem<AudioSystem>(engine, false);
        engine.addSystem<PhysicsSystem>(engine);
        engine.app().overrideReachability(Reachability::ViaLocalArea);
        addAdNetworks(engine, "");
        ads = AdNetworks::of(engine);
        // A long click, so a voice still plays when the test counts it.
        clickClip = makeClip("click", std::vector<float>(Clip::kDefaultRate * 10, 0.1f));
    }

    /// Registers scenes 0-5 (index `built` runs build) and loads `built` with the facade in it.
    template <class F>
    void open(int built, F build) {
        for (int i = 0; i <= 5; ++i) {
            if (i == built)
                engine.registerScene({i, "Built", [build](Engine&) { build(); }});
            else
                engine.registerScene({i, "Scene" + std::to_string(i), [](Engine&) {}});
        }
        ASSERT_TRUE(engine.loadSceneNow(built));
        engine.createObject("adstest").addComponent<adstest>();
        ads->calls().take();
    }

    /// Frames until a pending load has happened; the new scene's index.
    int sceneAfterFrame(int frames = 1) {
        step(frames);
        return engine.activeSceneIndex();
    }

    long adCalls(const std::string& call) {
        long n = 0;
        for (auto& c : ads->calls().take()) n += c == call;
        return n;
    }
    int voices() { return audio->mixer().voiceCount(); }

    AdNetworks* ads = nullptr;
    AudioSystem* audio = nullptr;
    ClipPtr clickClip;
};

}  // namespace sp::test
