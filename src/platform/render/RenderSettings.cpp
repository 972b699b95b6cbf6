#include "platform/render/RenderSettings.h"

#include <cstdlib>

#include "platform/engine/Log.h"

namespace sp {

bool parseAntiAliasing(std::string_view text, AntiAliasing& out) {
    if (text == "auto")
        out = AntiAliasing::Auto;
    else if (text == "off")
        out = AntiAliasing::Off;
    else if (text == "msaa2")
        out = AntiAliasing::Msaa2;
    else if (text == "msaa4")
        out = AntiAliasing::Msaa4;
    else
        return false;
    return true;
}

const char* antiAliasingName(AntiAliasing aa) {
    switch (aa) {
        case AntiAliasing::Auto: return "auto";
        case AntiAliasing::Off: return "off";
        case AntiAliasing::Msaa2: return "msaa2";
        case AntiAliasing::Msaa4: return "msaa4";
    }
    // Reached only by a value outside the enumeration.
    return "auto";
}

int samplesFor(AntiAliasing aa, bool softwareRenderer) {
    switch (aa) {
        case AntiAliasing::Auto: return softwareRenderer ? 0 : 4;
        case AntiAliasing::Off: return 0;
        case AntiAliasing::Msaa2: return 2;
        case AntiAliasing::Msaa4: return 4;
    }
    return 0;
}

bool isSoftwareRenderer(std::string_view name) {
    // Looks for a substring, since a driver may add details around the name; case matters.
    for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"})
        if (name.find(cpu) != std::string_view::npos) return true;
    return false;
}

RenderSettings RenderSettings::fromEnvironment() {
    RenderSettings s;
    if (const char* aa = std::getenv("SP_AA"); aa && *aa && !parseAntiAliasing(aa, s.antiAliasing))
        logWarning("render: SP_AA=", aa, " is not auto, off, msaa2 or msaa4; using auto");
    if (const char* sh = std::getenv("SP_SHADOWS"); sh && *sh) {
        const std::string_view v = sh;
        if (v == "on" || v == "off")
            s.shadows = v == "on";
        else
            logWarning("render: SP_SHADOWS=", sh, " is not on or off; shadows stay on");
    }
    return s;
}

}  // namespace sp
