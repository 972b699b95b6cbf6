// The compound mission drawn as a player sees it, offscreen: how many draw calls its frames take,
// and that merging the map's fixed parts at load leaves the picture as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Window.h"
#include "platform/render/scene/RenderSystem.h"
#include "platform/render/scene/StaticBatch.h"
#include "support/DriveProcess.h"

namespace sp {
namespace {

struct MissionFrames {
    Image shot;
    int mostCalls = 0;          ///< over the sampled frames
    int mostCallsNoShadow = 0;  ///< over those that kept the last shadow map
    int shadowFrames = 0;
};

MissionFrames playCompound(bool batched) {
    MissionFrames out;
    const bool was = staticBatching();
    setStaticBatching(batched);
    test::TempDir dir;
    Window window;
    WindowOptions wo;
    wo.width = 1280;
    wo.height = 720;
    wo.hidden = true;
    wo.offscreen = true;
    wo.vsync = false;
    if (window.create(wo)) {
        Engine engine;
        Options o;
        o.headless = true;  // no audio device; the window still gets the GL renderer
        o.scene = 4;
        o.seed = 1;
        o.seedGiven = true;
        o.prefsPath = dir.file("prefs.sqlite");
        if (setUpGame(engine, o, &window)) {
            RenderSystem& rs = *RenderSystem::of(engine);
            for (int i = 0; i < 120; ++i) {
                engine.runFrame(1.0 / 60.0);
                if (i < 100) continue;
                const RenderStats& s = rs.renderer().stats();
                out.mostCalls = std::max(out.mostCalls, s.drawCalls);
                if (s.shadowCasters)
                    ++out.shadowFrames;
                else
                    out.mostCallsNoShadow = std::max(out.mostCallsNoShadow, s.drawCalls);
            }
            out.shot = rs.renderer().screenshot();
        }
        engine.prefs().close();
    }
    setStaticBatching(was);
    return out;
}

TEST(MissionFrameTest, FixedPartsMergedKeepThePictureInFewerCalls) {
    setLogEcho(false);
    const MissionFrames merged = playCompound(true);
    const MissionFrames apart = playCompound(false);
    ASSERT_FALSE(merged.shot.empty()) << "offscreen GL is needed";
    ASSERT_FALSE(apart.shot.empty());
    ASSERT_EQ(merged.shot.width(), apart.shot.width());
    // Vertices moved to world space on the CPU round differently from the GPU's: a few edge pixels
    // may move by a step, nothing more.
    int differing = 0;
    for (int y = 0; y < merged.shot.height(); ++y)
        for (int x = 0; x < merged.shot.width(); ++x) {
            const Rgba8 p = merged.shot.at(x, y), q = apart.shot.at(x, y);
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 5) ++differing;
        }
    EXPECT_LT(differing, 300) << "of " << merged.shot.width() * merged.shot.height() << " pixels";
    // The sun's map is redrawn a few times a second; every frame in between is what WebGL pays most.
    EXPECT_GT(merged.shadowFrames, 0);
    EXPECT_LE(merged.mostCallsNoShadow, 100);
    EXPECT_LT(merged.mostCalls, apart.mostCalls);
    EXPECT_LT(merged.mostCallsNoShadow, apart.mostCallsNoShadow);
}

}  // namespace
}  // namespace sp
