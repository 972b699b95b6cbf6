// The publisher's ad account ids, read at start from a settings file so they never live in code.
//
// publisher.ini, beside the preference store: one "key = value" per line; blank lines and lines
// starting with '#' are skipped; spaces around keys and values are trimmed. Keys:
//   displayAppId, displayInterstitialId, displayBannerId, videoGameId
//   fullscreenMinIntervalSeconds: seconds from 0 to 86400 (default 60) that must pass after a
//     full-screen ad before an unrewarded one is shown; 0 shows every one asked for
// Unknown keys, lines without '=' and an interval that is not such a number are logged and
// skipped; a repeated key is logged and the later value wins. A missing file gives empty ids (the
// simulated networks work without them) and the default interval.
#pragma once

#include <string>
#include <string_view>

namespace sp {

struct PublisherSettings {
    std::string displayAppId;
    std::string displayInterstitialId;
    std::string displayBannerId;
    std::string videoGameId;
    /// The networks' frequency cap, in seconds of the networks' clock.
    double fullscreenMinIntervalSeconds = kDefaultFullscreenMinIntervalSeconds;

    static constexpr double kDefaultFullscreenMinIntervalSeconds = 60.0;
    static constexpr double kMaxFullscreenMinIntervalSeconds = 86400.0;
};

/// Reads the file; a missing or unreadable file is logged and gives empty ids.
PublisherSettings loadPublisherSettings(const std::string& path);
/// Parses the file's text; source names it in log lines.
PublisherSettings parsePublisherSettings(std::string_view text, const std::string& source);

/// `<per-user data folder>/publisher.ini`, beside the default preference store.
std::string defaultPublisherPath();
/// publisher.ini in the folder of the given preference store path ("" for the default store).
std::string publisherPathBeside(const std::string& prefsPath);

}  // namespace sp
