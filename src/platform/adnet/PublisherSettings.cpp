#include "platform/adnet/PublisherSettings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"

namespace sp {
namespace {

constexpr const char* kFileName = "publisher.ini";
constexpr size_t kMaxFileBytes = 64 * 1024;  // a few ids; anything bigger is not this file

std::string_view trim(std::string_view s) {
    // A newline is not in the list because lines are already split at it; '\r' is, so files with
    // Windows line ends parse the same.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Maps a key, matched with its case, to the member it sets, or null for an unknown key. The
// pointer leads into s and is good only as long as s stays in place.
std::string* field(PublisherSettings& s, std::string_view key) {
    if (key == "displayAppId") return &s.displayAppId;
    if (key == "displayInterstitialId") return &s.displayInterstitialId;
    if (key == "displayBannerId") return &s.displayBannerId;
    if (key == "videoGameId") return &s.videoGameId;
    return nullptr;
}

// A plain decimal number of seconds in range; nothing else (no sign games, units or hex).
std::optional<double> parseSeconds(std::string_view v) {
    if (v.empty() || v.size() > 32) return std::nullopt;
    for (char c : v)
        if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
    // strtod, since the web build's library has no floating-point from_chars.
    const std::string text(v);
    char* end = nullptr;
    const double out = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    if (!std::isfinite(out) || out < 0.0 || out > PublisherSettings::kMaxFullscreenMinIntervalSeconds)
        return std::nullopt;
    return out;
}

}  // namespace

PublisherSettings parsePublisherSettings(std::string_view text, const std::string& source) {
    PublisherSettings out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // editors on some systems add it
    std::set<std::string, std::less<>> seen;
    int lineNo = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : trim(line.substr(0, eq));
        if (key.empty()) {
            logWarning("ads: ", source, ":", lineNo, ": not a 'key = value' line; skipped");
            continue;
        }
        if (key == "fullscreenMinIntervalSeconds") {
            const std::string_view value = trim(line.substr(eq + 1));
            if (!seen.emplace(key).second)
                logWarning("ads: ", source, ":", lineNo, ": '", key, "' is set again; the later value is used");
            if (const auto seconds = parseSeconds(value))
                out.fullscreenMinIntervalSeconds = *seconds;
            else
                logWarning("ads: ", source, ":", lineNo, ": '", key, "' must be seconds from 0 to ",
                           PublisherSettings::kMaxFullscreenMinIntervalSeconds, ", not '", value, "'; keeping ",
                           out.fullscreenMinIntervalSeconds);
            continue;
        }
        std::string* target = field(out, key);
        if (!target) {
            logWarning("ads: ", source, ":", lineNo, ": unknown key '", key, "'; skipped");
            continue;
        }
        if (!seen.emplace(key).second)
            logWarning("ads: ", source, ":", lineNo, ": '", key, "' is set again; the later value is used");
        *target = std::string(trim(line.substr(eq + 1)));
    }
    return out;
}

PublisherSettings loadPublisherSettings(const std::string& path) {
    std::error_code ec;
    // The error_code overloads do not throw; a path that cannot be examined counts as missing
    // here.
    if (!std::filesystem::exists(path, ec)) {
        logInfo("ads: no publisher settings at ", path, "; ad account ids are empty");
        return {};
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        logWarning("ads: ", path, " is not a file; ad account ids are empty");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        // One byte more than the limit is asked for, so an oversized file shows without reading it
        // whole: 65536 bytes are accepted, while 65537 read means too large.
        text.resize(kMaxFileBytes + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
    }
    // A file shorter than the buffer sets the fail bit together with eof, which is the normal
    // case. A failure without eof means the file could not be opened or read.
    if (!in && !in.eof()) {
        logWarning("ads: cannot read ", path, "; ad account ids are empty");
        return {};
    }
    if (text.size() > kMaxFileBytes) {
        logWarning("ads: ", path, " is larger than ", kMaxFileBytes, " bytes; ad account ids are empty");
        return {};
    }
    return parsePublisherSettings(text, path);
}

// Replaces the file name of the store: "data/prefs.db" gives "data/publisher.ini" (with the
// platform's separator). A bare "prefs.db" has no parent folder, so the result is relative to the
// working directory.
std::string publisherPathBeside(const std::string& prefsPath) {
    const std::filesystem::path store(prefsPath.empty() ? PrefStore::defaultPath() : prefsPath);
    return (store.parent_path() / kFileName).string();
}

std::string defaultPublisherPath() { return publisherPathBeside(""); }

}  // namespace sp
