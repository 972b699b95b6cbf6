// The shaders must also build as GLSL ES 3.00 (phones). Mesa offers ES contexts offscreen, so the
// whole small scene is drawn on ES and compared with the desktop picture.
#include "GlTestSupport.h"
#include "SmallScene.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

namespace sp::test {
namespace {

Image drawSmallScene(bool gles) {
    takeLogLines();
    OffscreenGl gl;
    if (!gl.open(320, 180, gles)) return {};
    EXPECT_EQ(gl.renderer->gles(), gles);
    Image shot;
    {
        SmallScene scene(*gl.renderer);
        gl.renderer->render(scene.frame(glm::vec2(gl.window.drawableSize())));
        shot = gl.renderer->screenshot();
    }
    gl.close();
    for (const std::string& line : takeLogLines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    return shot;
}

TEST(GlesShaderTest, EsContextDrawsTheSameScene) {
    const Image desktop = drawSmallScene(false);
    const Image es = drawSmallScene(true);
    ASSERT_FALSE(desktop.empty());
    ASSERT_FALSE(es.empty()) << "GL ES 3.0 context or shaders failed";
    ASSERT_EQ(desktop.pixels().size(), es.pixels().size());
    double diff = 0.0;
    for (size_t i = 0; i < es.pixels().size(); ++i) diff += std::abs(int(es.pixels()[i]) - int(desktop.pixels()[i]));
    // Precision qualifiers may move a few values by a step; the picture must be the same.
    EXPECT_LT(diff / es.pixels().size(), 1.0);
    EXPECT_TRUE(es.savePng((testOutputDir() / "gles.png").string()));
}

}  // namespace
}  // namespace sp::test
