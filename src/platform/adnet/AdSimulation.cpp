/*
 * Holds the state the simulated networks have in common: a clock fed by advance, whether ads fill,
 * the next video result and the single card slot. The networks read it to decide what loads and
 * shows.
 */
#include "platform/adnet/AdSimulation_internal.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

AdSimulation::AdSimulation(Engine& engine) : engine_(engine) {}

AdSimulation::~AdSimulation() {
    // The card can outlive the simulation, so its handler is dropped before it could call into
    // networks that are gone.
    if (AdCard* c = card_.get()) c->detach();
}

void AdSimulation::advance(double realSeconds) {
    if (realSeconds > 0) now_ += realSeconds;
}

bool AdSimulation::online() const {
    const App& app = engine_.app();
    if (const auto forced = app.reachabilityOverride()) return *forced != Reachability::NotReachable;
    // The system's answer is reused for a second of this clock: read at 3.0, it still serves at
    // 3.6 and is read again at 4.0.
    if (systemCheckedAt_ < 0 || now_ - systemCheckedAt_ >= adsim::kReachabilitySeconds) {
        systemOnline_ = app.internetReachability() != Reachability::NotReachable;
        systemCheckedAt_ = now_;
    }
    return systemOnline_;
}

void AdSimulation::setFill(bool on) {
    // Counts only a change from on to off. Turning fill on again keeps the new number, so ads
    // filled earlier stay dropped.
    if (fill_ && !on) ++fillEpoch_;
    fill_ = on;
    logInfo("ads: simulated fill ", on ? "on" : "off");
}

bool AdSimulation::setNextVideoResult(int result) {
    VideoShowResult r;
    if (!videoShowResultFromInt(result, r)) {
        logError("ads: video result ", result, " is not 0 (failed), 1 (skipped) or 2 (finished); unchanged");
        return false;
    }
    nextResult_ = r;
    return true;
}

VideoShowResult AdSimulation::takeNextVideoResult() {
    const VideoShowResult r = nextResult_;
    nextResult_ = VideoShowResult::Finished;
    return r;
}

AdCard* AdSimulation::openCard(const AdCardContent& content, std::function<void()> onClosed) {
    if (cardShowing()) return nullptr;
    AdCard& c = AdCard::open(engine_, content, std::move(onClosed));
    card_ = &c;
    return &c;
}

bool AdSimulation::cardShowing() const {
    const AdCard* c = card_.get();
    // A closed card awaiting removal does not count, so a close handler can open the next one at
    // once.
    return c && !c->closed();
}

AdCard* AdSimulation::card() const { return cardShowing() ? card_.get() : nullptr; }

}  // namespace sp
