#include "content/art/PictureBank.h"
#include "content/art/Pictures.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

size_t warningsAbout(const std::vector<std::string>& lines, const std::string& name) {
    size_t n = 0;
    for (const std::string& l : lines) n += l.find("warning") != std::string::npos && l.find(name) != std::string::npos;
    return n;
}

TEST(PictureBank, BuildsOnFirstUseAndHandsOutTheSamePicture) {
    PictureBank bank;
    EXPECT_FALSE(bank.cached("lock"));
    const auto a = bank.get("lock");
    ASSERT_TRUE(a);
    EXPECT_TRUE(bank.cached("lock"));
    EXPECT_EQ(bank.get("lock").get(), a.get());
    EXPECT_FALSE(bank.cached("star")) << "only what was asked for is built";
    bank.clear();
    EXPECT_FALSE(bank.cached("lock"));
    const auto b = bank.get("lock");
    EXPECT_NE(b.get(), a.get());
    EXPECT_EQ(a->pixels(), b->pixels()) << "building again gives the same picture";
}

TEST(PictureBank, WarnsOnceForEachUnknownName) {
    PictureBank bank;
    takeLogLines();
    EXPECT_EQ(bank.get("icon_teleport"), nullptr);
    EXPECT_EQ(bank.get("icon_teleport"), nullptr);
    EXPECT_EQ(bank.get(""), nullptr);
    const auto lines = takeLogLines();
    EXPECT_EQ(warningsAbout(lines, "icon_teleport"), 1u);
    EXPECT_EQ(lines.size(), 2u) << "one line for each of the two unknown names";
    EXPECT_FALSE(bank.cached("icon_teleport"));
}

TEST(PictureBank, PreloadsEveryName) {
    PictureBank bank;
    bank.preloadAll();
    for (const std::string& name : pictureNames()) EXPECT_TRUE(bank.cached(name)) << name;
}

}  // namespace
}  // namespace sp
