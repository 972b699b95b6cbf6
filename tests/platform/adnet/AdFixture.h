// An engine with the UI systems and the ad networks, online, with clicks that go through Input and
// the event system as a real tap does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/adnet/AdNet.h"
#include "platform/adnet/AdSimulation_internal.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace sp::test {

class AdFixture : public EngineFixture {
protected:
    AdFixture() {
        engine.addSystem<ui::UiSystem>(engine);
        engine.addSystem<ui::EventSystem>(engine);
        setOnline(true);
        // These tests are about the simulated networks, several shows a minute among them; the
        // frequency cap is set where it is under test.
        PublisherSettings publisher;
        publisher.fullscreenMinIntervalSeconds = 0.0;
        ads = &engine.addSystem<AdNetworks>(engine, publisher);
    }

    void setOnline(bool on) {
        engine.app().overrideReachability(on ? Reachability::ViaLocalArea : Reachability::NotReachable);
    }

    /// Press, one frame, release, one frame, at a screen pixel.
    void click(vec2 at) {
        auto send = [this, at](InputEvent::Kind kind) {
            InputEvent move{InputEvent::Kind::MouseMove};
            move.value = at;
            engine.input().queue(move);
            engine.input().queue(InputEvent{kind});
            step();
        };
        send(InputEvent::Kind::MouseDown);
        send(InputEvent::Kind::MouseUp);
    }
    vec2 centreOf(const std::string& name) {
        SceneObject* o = engine.find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* rt = o ? o->getComponent<ui::RectTransform>() : nullptr;
        return rt ? rt->screenCenter() : vec2(-1.f);
    }
    void closeCard() { click(centreOf("AdCloseButton")); }

    std::string textOf(const std::string& name) {
        SceneObject* o = engine.find(name);
        auto* t = o ? o->getComponent<ui::Text>() : nullptr;
        return t ? t->text : std::string("<none>");
    }

    /// A loaded display interstitial (online, fill on).
    std::shared_ptr<DisplayInterstitial> loadedInterstitial() {
        auto ad = ads->display().createInterstitial("unit");
        ad->load({});
        run(adsim::kLoadSeconds + 0.1);
        EXPECT_TRUE(ad->isLoaded());
        return ad;
    }

    /// A video network initialised with a video ready.
    void readyVideo() {
        ads->video().initialize("game", false, {});
        run(adsim::kInitSeconds + adsim::kLoadSeconds + 0.2);
        ASSERT_TRUE(ads->video().isReady());
    }

    AdNetworks* ads = nullptr;
};

/// Collects the results a show reports, with the frame each one arrived on.
struct ResultLog {
    struct Entry {
        VideoShowResult result;
        uint64_t frame;
    };
    Engine* engine = nullptr;
    std::vector<Entry> entries;

    ShowOptions options() {
        ShowOptions o;
        o.resultCallback = [this](VideoShowResult r) { entries.push_back({r, engine->time().frameCount}); };
        return o;
    }
};

}  // namespace sp::test
