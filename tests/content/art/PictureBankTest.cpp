#include "content/art/PictureBank.h"
#include "content/art/Pictures.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

namespace sp {
namespace {

// Counts the lines that hold both the word and the name, each line once. An empty name would match
// every warning.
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
    // The first picture is still held by a, so its address can't be reused and a different pointer
    // proves a new object was built.
    EXPECT_NE(b.get(), a.get());
    EXPECT_EQ(a->pixels(), b->pixels()) << "building again gives the same picture";
}

TEST(PictureBank, WarnsOnceForEachUnknownName) {
    PictureBank bank;
    takeLogLines();
    EXPECT_EQ(bank.get("icon_teleport"), nullptr);
    EXPECT_EQ(bank.get("icon_teleport"), nullptr);
    // The empty name counts as unknown too and gets its own warning, which is the second of the
    // two lines expected below.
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

// A first start reads the costly pictures that came with the game, pixel for pixel, and draws
// nothing into the user's empty folder; its pixels are read back from the shipped file.
TEST(PictureBank, ReadsShippedPicturesWhereTheUserFolderHasNone) {
    auto tempDir = [](const char* name) {
        std::string pattern = (std::filesystem::temp_directory_path() / name).string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        return pattern;
    };
    const std::string shipped = tempDir("picturebank-shipped-XXXXXX"), user = tempDir("picturebank-user-XXXXXX");
    const std::vector<uint8_t> pixels = makePicture("title")->pixels();
    {
        PictureBank maker;
        maker.setCacheFolder(shipped);
        ASSERT_TRUE(maker.get("title"));
    }
    PictureBank firstStart;
    firstStart.setCacheFolder(user);
    firstStart.setShippedFolder(shipped);
    const auto title = firstStart.get("title");
    ASSERT_TRUE(title);
    EXPECT_EQ(firstStart.diskHits(), 1);
    EXPECT_FALSE(std::filesystem::exists(user + "/pictures/title.pic")) << "read, not drawn and stored";
    EXPECT_EQ(title->remakePixels(), pixels);
    std::filesystem::remove_all(shipped);
    std::filesystem::remove_all(user);
}

// The title is the costly one: it is kept in the cache folder and comes back pixel for pixel; a
// damaged file is drawn again and replaced. A stored picture holds only its size until drawn.
TEST(PictureBank, KeepsCostlyPicturesInTheCacheFolder) {
    std::string pattern = (std::filesystem::temp_directory_path() / "picturebank-XXXXXX").string();
    // mkdtemp writes the real folder name over the X characters in place, so it needs a writable
    // string, and the path is copied only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    const std::string file = dir + "/pictures/title.pic";

    // Drawn without any bank, this is the reference that each later copy is compared with,
    // wherever it came from.
    const std::vector<uint8_t> pixels = makePicture("title")->pixels();
    PictureBank first;
    first.setCacheFolder(dir);
    const auto drawn = first.get("title");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(first.diskHits(), 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(drawn->hasPixels()) << "put away once stored";
    EXPECT_EQ(drawn->remakePixels(), pixels);

    // A new bank has nothing in memory, so a disk hit here shows that the picture came from the
    // file the first bank left.
    PictureBank second;
    second.setCacheFolder(dir);
    const auto kept = second.get("title");
    EXPECT_EQ(second.diskHits(), 1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width(), drawn->width());
    EXPECT_FALSE(kept->hasPixels());
    EXPECT_EQ(kept->remakePixels(), pixels);

    // Cutting the file in half keeps its beginning intact, so the damage has to be noticed from
    // the missing rest.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    PictureBank third;
    third.setCacheFolder(dir);
    takeLogLines();
    // The damaged file must cost just a redraw and one warning: the caller gets the right pixels
    // and the disk hit count stays at 0.
    EXPECT_EQ(third.get("title")->remakePixels(), pixels);
    EXPECT_EQ(third.diskHits(), 0);
    EXPECT_EQ(warningsAbout(takeLogLines(), "title.pic"), 1u);
    PictureBank fourth;
    fourth.setCacheFolder(dir);
    const auto again = fourth.get("title");
    EXPECT_EQ(fourth.diskHits(), 1) << "the damaged file was replaced";

    // The file going away before the first draw: drawn again instead.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(again->remakePixels(), pixels);

    // With no folder set there is no file to reload from, so the picture must keep its pixels in
    // memory.
    PictureBank unstored;
    EXPECT_TRUE(unstored.get("lock")->hasPixels()) << "without a cache folder nothing can be read back";
}

TEST(PictureBank, StoresBigPicturesHoweverQuickSoTheyWaitOnDisk) {
    std::string pattern = (std::filesystem::temp_directory_path() / "picturebank-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    PictureBank bank;
    bank.setCacheFolder(dir);
    const auto star = bank.get("star");  // 128 x 128: quick to draw, 64 KB to hold
    ASSERT_TRUE(star);
    EXPECT_TRUE(std::filesystem::exists(dir + "/pictures/star.pic"));
    // Width and pixels are checked after this, to show that a picture put away still knows its
    // size and can be remade.
    EXPECT_FALSE(star->hasPixels());
    EXPECT_EQ(star->width(), 128);
    EXPECT_EQ(star->remakePixels(), makePicture("star")->pixels());
    std::filesystem::remove_all(dir);
}

// A first start has nothing stored: the worker draws what it was sent for and stores it, so the
// start-up waits on neither; a later start reads the same pixels back.
TEST(PictureBank, PrefetchDrawsWhatIsNotStoredOnItsWorker) {
    test::TempDir dir;
    std::mutex m;
    std::set<int> seenWidths;
    bool offThread = true;
    const auto main = std::this_thread::get_id();
    auto ready = [&](const std::shared_ptr<const Image>& pic) {
        const std::lock_guard<std::mutex> hold(m);
        seenWidths.insert(pic->width());
        offThread = offThread && std::this_thread::get_id() != main;
    };
    const std::vector<uint8_t> pixels = makePicture("title")->pixels();

    PictureBank first;
    first.setCacheFolder(dir.path());
    first.prefetch({"title", "lock"}, ready);
    const auto drawn = first.get("title");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(first.diskHits(), 0) << "drawn, not read";
    EXPECT_TRUE(std::filesystem::exists(dir.file("pictures/title.pic")));
    EXPECT_TRUE(first.cached("lock"));
    {
        const std::lock_guard<std::mutex> hold(m);
        EXPECT_EQ(seenWidths.size(), 2u) << "both were readied by the worker";
        EXPECT_TRUE(offThread);
    }
    EXPECT_EQ(drawn->remakePixels(), pixels);

    PictureBank second;
    second.setCacheFolder(dir.path());
    second.prefetch({"title"});
    EXPECT_EQ(second.get("title")->remakePixels(), pixels);
    EXPECT_EQ(second.diskHits(), 1);

    PictureBank unknown;
    unknown.setCacheFolder(dir.path());
    unknown.prefetch({"icon_teleport"});
    takeLogLines();
    EXPECT_EQ(unknown.get("icon_teleport"), nullptr);
    EXPECT_EQ(warningsAbout(takeLogLines(), "icon_teleport"), 1u);
}

}  // namespace
}  // namespace sp
