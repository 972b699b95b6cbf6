#include "platform/engine/CacheFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/engine/Log.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

struct CacheFolderTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        // mkdtemp() replaces the six X's in place, so it needs a writable buffer, and dir can be
        // set only after the call.
        std::string pattern = (fs::temp_directory_path() / "cachefolder-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Neither "deep" nor "er" exists at first, so writing here also proves that missing parent
    // folders are made.
    std::string file() const { return dir + "/deep/er/entry.bin"; }
};

TEST_F(CacheFolderTest, RoundTripsThroughNewFoldersAndLeavesNoTemporaryFile) {
    const std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 0, 255};
    ASSERT_TRUE(writeCacheEntry(file(), "TEST", 42, payload));
    EXPECT_EQ(readCacheEntry(file(), "TEST", 42), payload);
    int files = 0;
    for (const auto& e : fs::directory_iterator(fs::path(file()).parent_path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // An empty payload is a valid entry, not a miss.
    ASSERT_TRUE(writeCacheEntry(file(), "TEST", 7, {}));
    // Compares an optional with an empty vector: a miss holds no value and would not be equal.
    EXPECT_EQ(readCacheEntry(file(), "TEST", 7), std::vector<uint8_t>{});
}

// Games started side by side (or threads of one) remake the same entry at the same moment: the one
// left behind is whole, whoever wrote it.
TEST_F(CacheFolderTest, WritersOfOneEntryAtOnceLeaveAWholeOne) {
    constexpr int kWriters = 4;
    takeLogLines();
    std::atomic<int> done = 0;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            const std::vector<uint8_t> payload(64 * 1024 + 4096 * w, static_cast<uint8_t>(w + 1));
            for (int i = 0; i < 100; ++i) writeCacheEntry(file(), "TEST", 42, payload);
            ++done;
        });
    while (done < kWriters) readCacheEntry(file(), "TEST", 42);
    for (auto& t : writers) t.join();
    const auto entry = readCacheEntry(file(), "TEST", 42);
    ASSERT_TRUE(entry.has_value());
    const int w = entry->front() - 1;
    ASSERT_TRUE(w >= 0 && w < kWriters);
    EXPECT_EQ(*entry, std::vector<uint8_t>(64 * 1024 + 4096 * w, static_cast<uint8_t>(w + 1)));
    EXPECT_TRUE(takeLogLines().empty()) << "a reader met a torn entry";
    int files = 0;
    for (const auto& e : fs::directory_iterator(fs::path(file()).parent_path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file is left";
}

// Every way an entry can go bad reads as a miss, so the caller makes the thing again.
TEST_F(CacheFolderTest, DamagedOrForeignEntriesAreMisses) {
    const std::vector<uint8_t> payload(1000, 9);
    // A case either damages the file through spoil or leaves it whole and asks with another magic
    // or key.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> spoil;
        const char* magic;
        uint64_t key;
    };
    const std::vector<Case> cases = {
        {"other key", [](const std::string&) {}, "TEST", 43},
        {"other kind", [](const std::string&) {}, "OTHER", 42},
        {"truncated", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 10); }, "TEST", 42},
        {"empty file", [](const std::string& p) { fs::resize_file(p, 0); }, "TEST", 42},
        {"trailing bytes", [](const std::string& p) { std::ofstream(p, std::ios::app) << "x"; }, "TEST", 42},
        {"flipped byte",
         [](const std::string& p) {
             // Opening for both reading and writing keeps the contents; out alone would empty the
             // file first.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(500);
             f.put('\x7f');
         },
         "TEST", 42},
        {"flipped last byte",
         [](const std::string& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-1, std::ios::end);
             f.put('\x7f');
         },
         "TEST", 42},
        {"missing", [](const std::string& p) { fs::remove(p); }, "TEST", 42},
    };
    for (const Case& c : cases) {
        // Writes a good entry again for each case, over whatever the case before left behind, even
        // a damaged or removed file.
        ASSERT_TRUE(writeCacheEntry(file(), "TEST", 42, payload));
        c.spoil(file());
        EXPECT_FALSE(readCacheEntry(file(), c.magic, c.key).has_value()) << c.what;
    }
}

TEST_F(CacheFolderTest, UnwritablePlaceFailsQuietly) {
    // The temporary stream closes at the end of the statement, so the file is in place before the
    // write below tries to use it as a folder.
    std::ofstream(dir + "/blocker") << "a file where a folder should be";
    EXPECT_FALSE(writeCacheEntry(dir + "/blocker/entry.bin", "TEST", 1, {1}));
    EXPECT_FALSE(writeCacheEntry("", "TEST", 1, {1}));
}

TEST(CacheFolder, EnvironmentChoosesTheFolder) {
    const char* old = std::getenv("SP_CACHE_DIR");
    const std::string saved = old ? old : "";
    ::setenv("SP_CACHE_DIR", "/tmp/somewhere", 1);
    EXPECT_EQ(userCacheFolder(), "/tmp/somewhere/");
    ::setenv("SP_CACHE_DIR", "off", 1);
    EXPECT_EQ(userCacheFolder(), "");
    ::unsetenv("SP_CACHE_DIR");
    const std::string def = userCacheFolder();
    EXPECT_TRUE(def.empty() || def.ends_with("/strikepoint/")) << def;

    // XDG_CACHE_HOME set but empty counts as unset, as the data folder's variable does.
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_CACHE_HOME", "", 1);
    EXPECT_EQ(userCacheFolder(), "/home/player/.cache/strikepoint/");
    ::setenv("XDG_CACHE_HOME", "/var/cache/me", 1);
    EXPECT_EQ(userCacheFolder(), "/var/cache/me/strikepoint/");
    oldXdg ? ::setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
    if (old) ::setenv("SP_CACHE_DIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace sp
