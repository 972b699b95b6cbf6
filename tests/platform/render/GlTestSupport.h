// Offscreen GL for render tests: no display needed (SDL's offscreen driver over EGL).
#pragma once

#include "platform/render/GlRenderer.h"
#include "platform/render/Window.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sp::test {

/// Keeps every library loaded now (the GL driver among them) mapped until the process ends. A
/// driver unloaded when its last window goes takes its globals with it, and the leak check at exit
/// then reports what only they pointed to, with no module name a suppression could match.
inline void keepLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

/// One hidden offscreen window and renderer shared by a test suite.
struct OffscreenGl {
    Window window;
    std::unique_ptr<GlRenderer> renderer;

    bool open(int width, int height, bool gles = false, int msaa = 4) {
        WindowOptions o;
        o.title = "render test";
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.offscreen = true;
        o.vsync = false;
        o.gles = gles;
        if (!window.create(o)) return false;
        RendererOptions ro;
        ro.msaaSamples = msaa;
        renderer = GlRenderer::create(window, ro);
        keepLoadedLibraries();
        return renderer != nullptr;
    }
    void close() {
        if (window.isOpen()) window.makeCurrent();
        renderer.reset();
        window.destroy();
    }
};

/// A fresh directory for this test's output files, kept after the run so pictures can be looked at.
inline std::filesystem::path testOutputDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return TempDir::makeKept(std::filesystem::path(::testing::TempDir()) / "sp_render_tests",
                             std::string(info->test_suite_name()) + "." + info->name());
}

}  // namespace sp::test
