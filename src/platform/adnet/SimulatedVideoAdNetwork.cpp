/*
 * Acts out a video ad network on the clock and switches of a shared AdSimulation, with nothing
 * fetched. initialize() only sets a deadline; update() passes it, then loads, keeps or retries the
 * single video that serves whatever placement is asked for. show() spends that video by opening a
 * card and filling playing_, and update() counts the card down and closes it. A video that started
 * ends in closed(), which reports its result, so time only moves on here while update() keeps
 * being called.
 */
#include "platform/adnet/SimulatedVideoAdNetwork_internal.h"

#include "platform/engine/Log.h"

namespace sp {
namespace {
constexpr const char* kName = "VideoAdNetwork";
}

SimulatedVideoAdNetwork::SimulatedVideoAdNetwork(std::shared_ptr<AdSimulation> sim) : sim_(std::move(sim)) {}

// The close handler given to openCard() captures this object, while sim_ is shared and may outlive
// it, so a card that is still playing is detached first.
SimulatedVideoAdNetwork::~SimulatedVideoAdNetwork() {
    if (playing_.active)
        if (AdCard* c = sim_->card()) c->detach();
}

void SimulatedVideoAdNetwork::initialize(const std::string& gameId, bool testMode, const RequestOptions& options) {
    options_ = options;
    if (init_ != Init::No) {
        if (gameId != gameId_) logWarning("ads: ", kName, " is initialised already; the new game id is ignored");
        return;
    }
    if (gameId.empty()) logInfo("ads: ", kName, " runs without a game id (simulated)");
    gameId_ = gameId;
    testMode_ = testMode;
    init_ = Init::Running;
    initDoneAt_ = sim_->now() + adsim::kInitSeconds;
}

bool SimulatedVideoAdNetwork::isInitialized() const { return init_ == Init::Done; }

// The stored epoch ties the video to the fill state it was loaded under: one loaded at epoch 3
// stops counting once fillEpoch() gives 4, even before update() clears ready_.
bool SimulatedVideoAdNetwork::filled() const { return ready_ && filledEpoch_ == sim_->fillEpoch(); }

bool SimulatedVideoAdNetwork::isReady(const std::string&) const {
    // Another ad on the screen means this one cannot start at once; callers that poll wait it out.
    return isInitialized() && filled() && sim_->online() && !playing_.active && !sim_->cardShowing();
}

void SimulatedVideoAdNetwork::report(const std::function<void(VideoShowResult)>& callback, VideoShowResult r) {
    if (callback) callback(r);
}

void SimulatedVideoAdNetwork::show(const std::string& placement, const ShowOptions& options) {
    const char* why = !isInitialized()      ? "the network is not initialised"
                      : playing_.active     ? "a video is playing already"
                      : sim_->cardShowing() ? "another ad is on the screen"
                      : !sim_->online()     ? "no internet connection"
                      : !filled()           ? "no video is ready"
                                            : nullptr;
    if (why) {
        logInfo("ads: ", kName, " cannot show '", placement, "': ", why);
        report(options.resultCallback, VideoShowResult::Failed);
        return;
    }
    // The set result stands for a rewarded video, the one kind whose result the game reads.
    VideoShowResult atEnd = VideoShowResult::Finished;
    // Asked for only after the refusals above, so a show that is turned away does not use up the
    // set result.
    if (options.resultCallback) atEnd = sim_->takeNextVideoResult();
    if (atEnd == VideoShowResult::Failed) {
        logInfo("ads: ", kName, " '", placement, "' failed to play (set for this show)");
        report(options.resultCallback, VideoShowResult::Failed);
        return;
    }
    const bool rewarded = static_cast<bool>(options.resultCallback);
    std::string detail = options_.personalized ? "Personalised" : "Non-personalised";
    if (testMode_) detail += " - test ad";
    AdCardContent content{kName, rewarded ? "Rewarded video" : "Video", detail, rewarded ? "Reward in" : "Ends in"};
    AdCard* card = sim_->openCard(content, [this] { closed(); });
    if (!card) {
        report(options.resultCallback, VideoShowResult::Failed);
        return;
    }
    // The video is spent only once a card exists; the failures above leave it ready for another
    // show().
    ready_ = false;
    playing_ = {true, placement, sim_->now() + adsim::kVideoSeconds, atEnd, options.resultCallback};
    card->setCountdown(adsim::kVideoSeconds);
}

void SimulatedVideoAdNetwork::closed() {
    if (!playing_.active) return;
    // Moved out and cleared before the report, so a callback that calls back into this object no
    // longer finds the video playing, and a second closed() stops at the check above.
    Playing p = std::move(playing_);
    playing_ = {};
    // With endsAt 40, a card closed at 35 gives Skipped and one closed at 40 gives atEnd, which is
    // how the close in update() counts as watched to the end.
    const bool early = sim_->now() < p.endsAt;
    const VideoShowResult r = early ? VideoShowResult::Skipped : p.atEnd;
    logInfo("ads: ", kName, " '", p.placement, "' closed: ", videoShowResultName(r));
    report(p.callback, r);
}

void SimulatedVideoAdNetwork::startLoad() {
    loading_ = true;
    loadDoneAt_ = sim_->now() + adsim::kLoadSeconds;
}

void SimulatedVideoAdNetwork::update(double) {
    const double now = sim_->now();
    if (init_ == Init::Running && now >= initDoneAt_) {
        init_ = Init::Done;
        logInfo("ads: ", kName, " initialised", testMode_ ? " in test mode" : "");
    }
    if (init_ != Init::Done) return;

    if (playing_.active) {
        if (AdCard* card = sim_->card()) {
            card->setCountdown(playing_.endsAt - now);
            if (now >= playing_.endsAt) card->close();  // runs closed()
        }
        // No load starts during playback; the next video begins loading in the first update after
        // the card has closed.
        return;
    }
    if (ready_ && !filled()) ready_ = false;  // fill was turned off
    if (ready_) return;
    if (!loading_) {
        startLoad();
        return;
    }
    if (now < loadDoneAt_) return;
    loading_ = false;
    if (sim_->canFill()) {
        ready_ = true;
        filledEpoch_ = sim_->fillEpoch();
    } else {
        // Try again later; a real network backs off the same way.
        loading_ = true;
        loadDoneAt_ = now + adsim::kRetrySeconds;
    }
}

}  // namespace sp
