// Offscreen GL for render tests: no display needed (SDL's offscreen driver over EGL).
#pragma once

#include "platform/render/GlRenderer.h"
#include "platform/render/Window.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sp::test {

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
        return renderer != nullptr;
    }
    void close() {
        if (window.isOpen()) window.makeCurrent();
        renderer.reset();
        window.destroy();
    }
};

namespace detail {
// Removes a test's picture folder once the test has passed; a failed test's stays, and says where.
class OutputDirKeeper : public ::testing::EmptyTestEventListener {
public:
    std::string dir;
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (dir.empty()) return;
        if (info.result()->Failed()) {
            std::printf("the pictures of %s.%s are kept in %s\n", info.test_suite_name(), info.name(), dir.c_str());
        } else {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
        dir.clear();
    }
};
}  // namespace detail

/// A fresh directory for this test's output files, kept after a failure so pictures can be looked at.
inline std::filesystem::path testOutputDir() {
    static detail::OutputDirKeeper* const keeper = [] {
        auto* k = new detail::OutputDirKeeper;  // the listener list owns it
        ::testing::UnitTest::GetInstance()->listeners().Append(k);
        return k;
    }();
    if (keeper->dir.empty()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised names have slashes
        keeper->dir = TempDir::makeKept(std::filesystem::path(::testing::TempDir()) / "sp_render_tests", name);
    }
    return keeper->dir;
}

}  // namespace sp::test
