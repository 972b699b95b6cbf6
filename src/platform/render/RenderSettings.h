// What the player (or a settings screen) can trade for speed, changeable while the game runs.
#pragma once

#include <string>
#include <string_view>

namespace sp {

enum class AntiAliasing {
    Auto,  ///< multisampling on a GPU, none on a software renderer (it would cost most of the frame)
    Off,
    Msaa2,
    Msaa4,
};

struct RenderSettings {
    AntiAliasing antiAliasing = AntiAliasing::Auto;
    bool shadows = true;       ///< sun shadows from a shadow map
    int shadowMapSize = 1024;  ///< texels per side, 256..4096
    /// The 3D views' share of the window on each side, 0.5..1, drawn smaller and stretched up; the
    /// canvases (HUD, menus) keep the window's full size. Frames that blur or multisample keep 1.
    float renderScale = 1.f;
    int maxPointLights = 16;  ///< lamps a view uses at most, 0..16

    bool operator==(const RenderSettings&) const = default;

    /// The defaults with SP_AA (auto, off, msaa2, msaa4) and SP_SHADOWS (on, off) applied; a value
    /// it does not know is logged and ignored.
    static RenderSettings fromEnvironment();
};

/// "auto", "off", "msaa2", "msaa4"; false for anything else.
bool parseAntiAliasing(std::string_view text, AntiAliasing& out);
const char* antiAliasingName(AntiAliasing aa);

/// Samples per pixel for a mode on a renderer: Auto gives 4 on a GPU and 0 on a software one.
int samplesFor(AntiAliasing aa, bool softwareRenderer);
/// True for renderers that run on the CPU (llvmpipe, softpipe and the like), from GL_RENDERER.
bool isSoftwareRenderer(std::string_view rendererName);

}  // namespace sp
