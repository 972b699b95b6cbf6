// Internet reachability as the game reads it: the system's answer is kept for a while on the app's
// clock, so reading it twice a frame does not ask the system twice a frame.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// Reads reachability twice a frame, as the connectivity guard does, and keeps the last answer.
struct TwoReads : Component {
    Reachability seen = Reachability::NotReachable;
    void update() override {
        engine().app().internetReachability();
        seen = engine().app().internetReachability();
    }
};

class ReachabilityTest : public EngineFixture {
protected:
    ReachabilityTest() {
        engine.app().setReachabilitySource([this] {
            ++systemReads;
            return system;
        });
        reader = &engine.createObject("Reader").addComponent<TwoReads>();
    }
    /// Frames until the reader sees `want`; -1 after `limit` frames.
    int framesUntil(Reachability want, int limit, double dt = 1.0 / 60.0) {
        for (int i = 1; i <= limit; ++i) {
            step(1, dt);
            if (reader->seen == want) return i;
        }
        return -1;
    }

    Reachability system = Reachability::ViaLocalArea;
    int systemReads = 0;
    TwoReads* reader = nullptr;
};

TEST_F(ReachabilityTest, TheSystemIsAskedAboutTwiceASecondNotTwiceAFrame) {
    step(600);  // ten seconds at 60 frames a second
    EXPECT_EQ(reader->seen, Reachability::ViaLocalArea);
    EXPECT_GE(systemReads, 10);
    EXPECT_LE(systemReads, 21);
}

TEST_F(ReachabilityTest, AChangeIsSeenWithinTheRefreshOnTheAppClock) {
    struct Case {
        const char* name;
        double dt;
        float timeScale;
    };
    // Headless runs go as fast as the host allows: the clock is the frames' own time, not the
    // wall's. The guard stops game time while offline, so the clock must be real time.
    for (const Case c :
         {Case{"60 fps", 1.0 / 60.0, 1.f}, Case{"30 fps", 1.0 / 30.0, 1.f}, Case{"time stopped", 1.0 / 60.0, 0.f}}) {
        SCOPED_TRACE(c.name);
        engine.timeScale().setBase(c.timeScale);
        const int within = static_cast<int>(App::kReachabilityRefresh / c.dt + 0.5) + 1;
        step(3, c.dt);
        system = Reachability::NotReachable;
        const int off = framesUntil(Reachability::NotReachable, 10 * within, c.dt);
        EXPECT_GE(off, 1);
        EXPECT_LE(off, within);
        system = Reachability::ViaCarrier;
        const int on = framesUntil(Reachability::ViaCarrier, 10 * within, c.dt);
        EXPECT_GE(on, 1);
        EXPECT_LE(on, within);
    }
}

TEST_F(ReachabilityTest, TheFirstReadAsksAtOnce) {
    system = Reachability::NotReachable;
    step(1);
    EXPECT_EQ(reader->seen, Reachability::NotReachable);
    EXPECT_EQ(systemReads, 1);
}

TEST_F(ReachabilityTest, AnOverrideWinsAtOnceAndLettingGoReturnsToTheSystem) {
    step(2);
    engine.app().overrideReachability(Reachability::NotReachable);
    step(1);
    EXPECT_EQ(reader->seen, Reachability::NotReachable);
    const int reads = systemReads;
    step(120);
    EXPECT_EQ(systemReads, reads) << "an override never asks the system";
    engine.app().overrideReachability(std::nullopt);
    step(1);
    EXPECT_EQ(reader->seen, Reachability::ViaLocalArea);
}

TEST_F(ReachabilityTest, BackFromTheBackgroundTheSystemIsAskedAgain) {
    step(2);
    engine.setBackground(true);
    system = Reachability::NotReachable;
    engine.setBackground(false);
    step(1);
    EXPECT_EQ(reader->seen, Reachability::NotReachable);
}

TEST(RoutingTable, ADefaultRouteThatIsUpIsAWayOut) {
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    const struct {
        const char* routes;
        Reachability want;
    } cases[] = {
        {"eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n", Reachability::ViaLocalArea},
        {"eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"  // not the default route
         "rmnet_data0\t00000000\t0A00000A\t0003\t0\t0\t0\t00000000",
         Reachability::ViaCarrier},                                                           // no last newline
        {"eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\n", Reachability::NotReachable},  // down
        {"lo  00000000  00000000  0001\n", Reachability::NotReachable},
        {"wlan0 00000000 0101A8C0 0003\nwwan0 00000000 0A00000A 0003\n", Reachability::ViaLocalArea},  // the first
        {"eth0\t00000000\n\n  \n", Reachability::NotReachable},                                        // torn lines
        {"eth0 00000000 010200C0 zz\nwlan0 00000000 0101A8C0 0003\n", Reachability::ViaLocalArea},     // garbled flags
        {"", Reachability::NotReachable},
    };
    for (const auto& c : cases) EXPECT_EQ(reachabilityFromRoutes(header + c.routes), c.want) << c.routes;
    EXPECT_EQ(reachabilityFromRoutes("eth0\t00000000\t010200C0\t0003\n"), Reachability::NotReachable)
        << "the first line is the header";
}

}  // namespace
}  // namespace sp::test
