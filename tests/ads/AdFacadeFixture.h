// An engine with the UI systems and the ad networks, online, and a facade on its own object.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ads/adstest.h"
#include "platform/adnet/AdNet.h"
#include "platform/adnet/AdSimulation_internal.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace sp::test {

/// A caller's component that runs the facade's routines, as the mission controller does.
class RoutineHost : public Component {};

class AdFacadeFixture : public EngineFixture {
protected:
    AdFacadeFixture() {
        engine.addSystem<ui::UiSystem>(engine);
        engine.addSystem<ui::EventSystem>(engine);
        engine.app().overrideReachability(Reachability::ViaLocalArea);
        addAdNetworks(engine, "");
        ads = AdNetworks::of(engine);
        facade = &engine.createObject("adstest").addComponent<adstest>();
        host = &engine.createObject("Host").addComponent<RoutineHost>();
        ads->calls().take();
    }

    /// Calls since the last take() that start with prefix.
    std::vector<std::string> callsStarting(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& c : ads->calls().take())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    static long countOf(const std::vector<std::string>& calls, const std::string& call) {
        return std::count(calls.begin(), calls.end(), call);
    }

    void setConsent(int toggle, int userBased) {
        engine.prefs().setInt("Conscent_toggle", toggle);
        engine.prefs().setInt("UserBasedADS", userBased);
    }

    /// Video network up with a video ready to show.
    void readyVideo() {
        facade->InitializeVideoAds(false);
        run(adsim::kInitSeconds + adsim::kLoadSeconds + 0.2);
        ASSERT_TRUE(ads->video().isReady());
        ads->calls().take();
    }

    AdNetworks* ads = nullptr;
    adstest* facade = nullptr;
    RoutineHost* host = nullptr;
};

}  // namespace sp::test
