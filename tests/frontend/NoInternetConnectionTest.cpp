#include "FrontEndFixture.h"
#include "frontend/NoInternetConnection.h"

namespace sp::test {
namespace {

class NoInternetConnectionTest : public FrontEndFixture {
protected:
    struct Guard {
        NoInternetConnection* guard = nullptr;
        SceneObject* dialog = nullptr;
    };
    /// A guard on its own canvas root with its dialog inside, as the scenes place it.
    Guard makeGuard() {
        Guard g;
        SceneObject& root = ui::makeCanvas(engine, "NoInternetConnection", 100).object();
        ui::RectTransform& d = ui::makeElement(root, "nointernetDialog", ui::Place::fill());
        // The dialog starts hidden, so seeing it active later proves that the guard opened it.
        d.object().setActive(false);
        g.guard = &root.addComponent<NoInternetConnection>();
        g.guard->nointernetDialog = &d;
        g.dialog = &d.object();
        return g;
    }
    void openWithGuard() {
        open(0, [this] { first = makeGuard(); });
    }
    // Changes what the application reports and nothing else; the dialog and the time scale follow
    // on the next step.
    void net(bool online) {
        engine.app().overrideReachability(online ? Reachability::ViaLocalArea : Reachability::NotReachable);
    }
    // This is the effective scale after all holds, not the base that setBase() stores.
    float scale() const { return engine.time().timeScale; }

    Guard first;
};

TEST_F(NoInternetConnectionTest, OfflineAtStartStopsTimeOnTheFirstFrame) {
    // Set before the scene opens, so the guard's very first frame already finds the device
    // offline.
    net(false);
    openWithGuard();
    step();
    EXPECT_TRUE(first.dialog->activeSelf());
    EXPECT_FLOAT_EQ(scale(), 0.f);
    EXPECT_TRUE(first.guard->offline());
    EXPECT_TRUE(first.guard->CheckInternetConnection()) << "true means offline";
}

// What the game's other owners of the time scale do around an offline spell.
struct ScaleCase {
    const char* name;
    float base;            // the game's own scale
    bool heldBefore;       // another owner (the offer) holds time before going offline
    bool releasedOffline;  // ... and lets go while the dialog is up (the offer closes itself)
    bool heldOffline;      // another owner takes hold while the dialog is up
    float after;           // the scale once back online
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw bytes
// when a case fails, so it has to stay in the namespace of ScaleCase.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class GuardRestoreTest : public NoInternetConnectionTest, public ::testing::WithParamInterface<ScaleCase> {};

// Holds are counted per owner. In OfferClosedWhileOffline the offer lets go first, the guard's
// hold keeps the scale at 0, and going online gives 1. In ResultOpenedWhileOffline the result's
// hold outlasts the guard's, so the scale stays 0. Saving the scale and writing it back would get
// both wrong.
TEST_P(GuardRestoreTest, ComingBackGivesTheScaleTheGameWouldHaveHadWithoutTheGuard) {
    const ScaleCase c = GetParam();
    openWithGuard();
    TimeScale& ts = engine.timeScale();
    ts.setBase(c.base);
    if (c.heldBefore) ts.hold("offer");
    // A few online frames first, to show that the guard stays quiet even when another owner has
    // stopped time.
    step(3);
    EXPECT_FALSE(first.dialog->activeSelf());
    net(false);
    step();
    EXPECT_TRUE(first.dialog->activeSelf());
    EXPECT_FLOAT_EQ(scale(), 0.f);
    if (c.releasedOffline) ts.release("offer");
    if (c.heldOffline) ts.hold("result");
    // Several frames pass after the other owner's change, so a guard that lost its stop on a later
    // frame would be caught.
    step(5);
    EXPECT_FLOAT_EQ(scale(), 0.f) << "nothing runs behind the offline dialog";
    net(true);
    step();
    EXPECT_FALSE(first.dialog->activeSelf());
    EXPECT_FLOAT_EQ(scale(), c.after);
    EXPECT_FALSE(first.guard->offline());
}

INSTANTIATE_TEST_SUITE_P(Owners, GuardRestoreTest,
                         ::testing::Values(ScaleCase{"NobodyElse", 1.f, false, false, false, 1.f},
                                           ScaleCase{"SlowedGame", 0.5f, false, false, false, 0.5f},
                                           ScaleCase{"PausedGameStaysPaused", 1.f, true, false, false, 0.f},
                                           ScaleCase{"OfferClosedWhileOffline", 1.f, true, true, false, 1.f},
                                           ScaleCase{"ResultOpenedWhileOffline", 1.f, false, false, true, 0.f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });

TEST_F(NoInternetConnectionTest, FlappingReachabilityShowsAndHidesOncePerChange) {
    openWithGuard();
    step();
    int shows = 0, hides = 0;
    bool shown = false;
    for (int i = 0; i < 12; ++i) {
        net(i % 2 == 1);  // offline on even frames
        step();
        const bool now = first.dialog->activeSelf();
        // Counts changes and not frames: a show is a visible dialog that was hidden one frame
        // earlier. Frames 0, 2, 4, 6, 8 and 10 are offline, which gives six shows, and the online
        // frame after each gives six hides.
        shows += now && !shown;
        hides += !now && shown;
        shown = now;
        EXPECT_EQ(now, i % 2 == 0) << "frame " << i;
        EXPECT_FLOAT_EQ(scale(), now ? 0.f : 1.f) << "frame " << i;
    }
    EXPECT_EQ(shows, 6);
    EXPECT_EQ(hides, 6);
}

// The system's own answer, without the drive's override: kept a moment, so a change shows within
// the refresh, and the way back is seen while the dialog holds game time at 0.
TEST_F(NoInternetConnectionTest, TheSystemGoingOfflineAndBackIsSeenWithinTheRefresh) {
    Reachability system = Reachability::ViaLocalArea;
    engine.app().overrideReachability(std::nullopt);
    engine.app().setReachabilitySource([&system] { return system; });
    openWithGuard();
    step(3);
    const int within = static_cast<int>(App::kReachabilityRefresh * 60.0 + 0.5) + 1;
    auto framesUntilShown = [&](bool want) {
        for (int i = 1; i <= 10 * within; ++i) {
            step();
            if (first.dialog->activeSelf() == want) return i;
        }
        return -1;
    };
    system = Reachability::NotReachable;
    const int off = framesUntilShown(true);
    EXPECT_GE(off, 1);
    EXPECT_LE(off, within);
    EXPECT_FLOAT_EQ(scale(), 0.f);
    system = Reachability::ViaCarrier;
    const int on = framesUntilShown(false);
    EXPECT_GE(on, 1);
    EXPECT_LE(on, within);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    engine.app().setReachabilitySource({});
}

TEST_F(NoInternetConnectionTest, TheDesktopEditorNeverShowsTheDialog) {
    // With the editor flag set, ten offline frames must neither show the dialog nor stop time.
    engine.app().editor = true;
    net(false);
    openWithGuard();
    step(10);
    EXPECT_FALSE(first.dialog->activeSelf());
    EXPECT_FLOAT_EQ(scale(), 1.f);
}

TEST_F(NoInternetConnectionTest, ALaterGuardRemovesItselfAndTheFirstKeepsWorking) {
    openWithGuard();
    step();
    Guard second;
    // The builder captures a local by reference, which works because it runs in the step below,
    // while that local still exists.
    engine.registerScene({1, "Later", [this, &second](Engine&) { second = makeGuard(); }});
    net(false);  // offline as the second scene comes in: the duplicate must not save a time scale
    engine.loadScene(1);
    step();  // the load
    ASSERT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(NoInternetConnection::current(), first.guard) << "the first guard survived the load";
    EXPECT_TRUE(first.dialog->activeSelf());
    step();  // the duplicate's first frame
    const auto guards = engine.findObjectsOfType<NoInternetConnection>(true);
    ASSERT_EQ(guards.size(), 1u);
    EXPECT_EQ(guards[0], first.guard);
    net(true);
    step();
    EXPECT_FALSE(first.dialog->activeSelf());
    // A hold left behind by the duplicate would keep the scale at 0 here.
    EXPECT_FLOAT_EQ(scale(), 1.f);
}

TEST_F(NoInternetConnectionTest, QuitButtonEndsTheApplication) {
    openWithGuard();
    step();
    ASSERT_FALSE(engine.app().quitRequested());
    first.guard->callMethod("Quit_button_click");
    EXPECT_TRUE(engine.app().quitRequested());
}

TEST_F(NoInternetConnectionTest, WithoutADialogTimeStillComesBack) {
    // The dialog reference is left unset. The guard must log that once and still stop and restart
    // time, since the scale does not depend on having something to show.
    open(0, [this] { first.guard = &engine.createObject("NoInternetConnection").addComponent<NoInternetConnection>(); });
    net(false);
    step();
    EXPECT_EQ(logsWith("no nointernetDialog").size(), 1u);
    EXPECT_FLOAT_EQ(scale(), 0.f);
    net(true);
    step();
    EXPECT_FLOAT_EQ(scale(), 1.f);
}

}  // namespace
}  // namespace sp::test
