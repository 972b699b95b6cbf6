// The publisher settings file: what a line gives, what is logged and skipped, and a missing file.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/adnet/PublisherSettings.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// The rows fill want by position: display app, interstitial, banner, then video game id.
struct LineCase {
    const char* name;
    const char* text;
    PublisherSettings want;
    const char* logged;  // part of the one warning expected, or nullptr for none
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// No ad networks are added, since the parser needs none. The engine fixture is here for its log
// capture.
class PublisherLines : public EngineFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PublisherLines, Parse) {
    const LineCase& c = GetParam();
    const PublisherSettings got = parsePublisherSettings(c.text, "publisher.ini");
    EXPECT_EQ(got.displayAppId, c.want.displayAppId);
    EXPECT_EQ(got.displayInterstitialId, c.want.displayInterstitialId);
    EXPECT_EQ(got.displayBannerId, c.want.displayBannerId);
    EXPECT_EQ(got.videoGameId, c.want.videoGameId);
    EXPECT_EQ(got.fullscreenMinIntervalSeconds, c.want.fullscreenMinIntervalSeconds);
    const auto warnings = logsWith("warning:");
    if (c.logged) {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
    } else {
        EXPECT_TRUE(warnings.empty());
    }
}

const LineCase kLines[] = {
    {"AllFourKeys",
     "displayAppId = app-1\ndisplayInterstitialId=int-2\ndisplayBannerId =ban-3\nvideoGameId= 4444\n",
     {"app-1", "int-2", "ban-3", "4444"},
     nullptr},
    {"CommentsBlanksAndSpaces",
     "# ids of the store build\n\n   \n\t videoGameId \t=  12 34  \r\n# displayAppId = no\n",
     {"", "", "", "12 34"},
     nullptr},
    {"ValueMayHoldEquals", "displayAppId = a=b/c~d\n", {"a=b/c~d", "", "", ""}, nullptr},
    {"EmptyValue", "displayAppId =\n", {"", "", "", ""}, nullptr},
    {"NoNewlineAtTheEnd", "videoGameId = 9", {"", "", "", "9"}, nullptr},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "displayAppId = x\n",
     {"x", "", "", ""},
     nullptr},
    {"UnknownKey",
     "displayAppId = a\nrewardedId = r\nvideoGameId = v\n",
     {"a", "", "", "v"},
     "publisher.ini:2: unknown key 'rewardedId'"},
    {"KeysAreCaseSensitive", "DisplayAppId = a\n", {"", "", "", ""}, "unknown key 'DisplayAppId'"},
    {"NoEquals", "displayAppId a\nvideoGameId = v\n", {"", "", "", "v"}, "publisher.ini:1: not a 'key = value'"},
    {"NoKey", "= a\n", {"", "", "", ""}, "not a 'key = value'"},
    {"RepeatedKeyLaterWins", "videoGameId = 1\nvideoGameId = 2\n", {"", "", "", "2"}, ":2: 'videoGameId' is set again"},
    {"IntervalInSeconds", "fullscreenMinIntervalSeconds = 90\n", {"", "", "", "", 90.0}, nullptr},
    {"IntervalZeroShowsEveryAd", "fullscreenMinIntervalSeconds=0\n", {"", "", "", "", 0.0}, nullptr},
    {"IntervalWithAFraction", "fullscreenMinIntervalSeconds = 12.5 \n", {"", "", "", "", 12.5}, nullptr},
    {"IntervalNegative", "fullscreenMinIntervalSeconds = -5\n", {}, ":1: 'fullscreenMinIntervalSeconds' must be seconds"},
    {"IntervalNotANumber", "fullscreenMinIntervalSeconds = soon\n", {}, "not 'soon'; keeping 60"},
    {"IntervalWithAUnit", "fullscreenMinIntervalSeconds = 60s\n", {}, "not '60s'"},
    {"IntervalOverADay", "fullscreenMinIntervalSeconds = 86401\n", {}, "must be seconds from 0 to 86400"},
    {"IntervalEmpty", "fullscreenMinIntervalSeconds =\n", {}, "must be seconds"},
    {"IntervalRepeatedLaterWins",
     "fullscreenMinIntervalSeconds = 10\nfullscreenMinIntervalSeconds = 20\n",
     {"", "", "", "", 20.0},
     ":2: 'fullscreenMinIntervalSeconds' is set again"},
};
INSTANTIATE_TEST_SUITE_P(Publisher, PublisherLines, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

class PublisherFile : public EngineFixture {
protected:
    PublisherFile() : dir(std::filesystem::path(tempFile("")).parent_path()) {}
    std::filesystem::path dir;
};

TEST_F(PublisherFile, ReadsAFile) {
    const auto path = (dir / "publisher.ini").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load below.
    std::ofstream(path) << "displayAppId = app\nvideoGameId = 77\n";
    const PublisherSettings s = loadPublisherSettings(path);
    EXPECT_EQ(s.displayAppId, "app");
    EXPECT_EQ(s.videoGameId, "77");
}

TEST_F(PublisherFile, AMissingFileOrAFolderGivesEmptyIdsAndAMinuteBetweenFullScreenAds) {
    for (const auto& path : {dir / "absent.ini", dir}) {
        const PublisherSettings s = loadPublisherSettings(path.string());
        EXPECT_TRUE(s.displayAppId.empty() && s.displayInterstitialId.empty() && s.displayBannerId.empty() &&
                    s.videoGameId.empty());
        EXPECT_EQ(s.fullscreenMinIntervalSeconds, 60.0);
    }
    EXPECT_EQ(logsWith("ad account ids are empty").size(), 2u);
}

// A terminal reading stderr must not be steered by the file's bytes, and a strict reader of the
// drive log must get UTF-8.
TEST_F(PublisherFile, BinaryFileLogsOnlySafeText) {
    const auto path = (dir / "publisher.ini").string();
    std::string bytes = "caf\xc3\xa9\x1b[2J\xff\xc0\xaf\xed\xa0\x80 = 1\n";
    std::mt19937 rng(11);
    for (int i = 0; i < 4000; ++i) bytes += static_cast<char>(i % 97 == 0 ? '\n' : i % 89 == 0 ? '=' : rng());
    std::ofstream(path, std::ios::binary) << bytes;
    takeLogLines();
    loadPublisherSettings(path);
    const auto lines = takeLogLines();
    ASSERT_GT(lines.size(), 10u);
    EXPECT_NE(lines[0].find("unknown key 'caf\xc3\xa9\\x1b[2J\\xff\\xc0\\xaf\\xed\\xa0\\x80'"), std::string::npos)
        << lines[0];
    for (const std::string& line : lines) {
        for (unsigned char c : line)
            EXPECT_TRUE((c >= 0x20 && c != 0x7f) || c == '\t') << "byte " << int(c) << " in " << line;
        EXPECT_NO_THROW(nlohmann::json(line).dump()) << "not UTF-8: " << line;
    }
}

TEST_F(PublisherFile, LivesBesideThePreferenceStore) {
    // The file name is replaced and the folder kept.
    EXPECT_EQ(publisherPathBeside((dir / "prefs.sqlite").string()), (dir / "publisher.ini").string());
    EXPECT_EQ(std::filesystem::path(defaultPublisherPath()).filename(), "publisher.ini");
}

}  // namespace
}  // namespace sp::test
