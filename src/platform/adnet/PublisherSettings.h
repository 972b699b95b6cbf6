// The publisher's ad account ids, read at start from a settings file so they never live in code.
//
// publisher.ini, beside the preference store: one "key = value" per line; blank lines and lines
// starting with '#' are skipped; spaces around keys and values are trimmed. Keys:
//   displayAppId, displayInterstitialId, displayBannerId, videoGameId
// Unknown keys and lines without '=' are logged and skipped; a repeated key is logged and the
// later value wins. A missing file gives empty ids: the simulated networks work without them.
#pragma once

#include <string>
#include <string_view>

namespace sp {

struct PublisherSettings {
    std::string displayAppId;
    std::string displayInterstitialId;
    std::string displayBannerId;
    std::string videoGameId;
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
