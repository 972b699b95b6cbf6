// Systems' hooks run by phase whatever order they were added in, and in adding order within one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace sp::test {
namespace {

std::vector<std::string> calls;

template <int N>
struct Recorder : System {
    Recorder(std::string name, SystemPhase p) : name_(std::move(name)), phase_(p) {}
    SystemPhase phase() const override { return phase_; }
    void beginFrame() override { calls.push_back(name_ + ".begin"); }
    void render() override { calls.push_back(name_ + ".render"); }
    std::string name_;
    SystemPhase phase_;
};

class SystemPhaseTest : public EngineFixture {};

TEST_F(SystemPhaseTest, HooksRunByPhaseThenInAddingOrder) {
    calls.clear();
    engine.addSystem<Recorder<0>>("render", SystemPhase::Render);
    engine.addSystem<Recorder<1>>("gui", SystemPhase::Gui);
    engine.addSystem<Recorder<2>>("sim1", SystemPhase::Simulation);
    engine.addSystem<Recorder<3>>("input", SystemPhase::Input);
    engine.addSystem<Recorder<4>>("sim2", SystemPhase::Simulation);
    step();
    const std::vector<std::string> expected{"input.begin",  "sim1.begin",  "sim2.begin",  "gui.begin",  "render.begin",
                                            "input.render", "sim1.render", "sim2.render", "gui.render", "render.render"};
    EXPECT_EQ(calls, expected);
    EXPECT_NE(engine.system<Recorder<2>>(), nullptr) << "a system is still found by its type";
}

}  // namespace
}  // namespace sp::test
