#include "platform/engine/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace sp {
namespace {
// A drive client that never reads the log must not make memory grow without end.
constexpr size_t kKeptLines = 4096;
// Lines also come from worker threads (the audio device opens on one).
std::mutex g_mutex;
std::deque<std::string> g_lines;
bool g_echo = true;

// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t utf8Length(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    size_t n;
    unsigned char lo = 0x80, hi = 0xbf;
    if (c < 0x80) return 1;
    if (c >= 0xc2 && c <= 0xdf)
        n = 2;
    else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0) lo = 0xa0;
        if (c == 0xed) hi = 0x9f;  // no surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0) lo = 0x90;
        if (c == 0xf4) hi = 0x8f;
    } else
        return 0;
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
    return n;
}

}  // namespace

std::string logSafe(const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = utf8Length(text, i);
        if (n > 1 || (n == 1 && c >= 0x20 && c != 0x7f) || c == '\t' || c == '\n') {
            out.append(text, i, n ? n : 1);
            i += n ? n : 1;
            continue;
        }
        // Escapes one byte and rescans from the next, so valid text after a broken sequence
        // survives: C3 41 becomes \xc3 followed by A.
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
        ++i;
    }
    return out;
}

void logLine(LogLevel level, const std::string& text) {
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    std::string line = prefix + logSafe(text);
    std::lock_guard lock(g_mutex);
    if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
    g_lines.push_back(std::move(line));
    if (g_lines.size() > kKeptLines) g_lines.pop_front();
}

std::vector<std::string> takeLogLines() {
    std::lock_guard lock(g_mutex);
    // Copying and clearing under one lock means no line is lost or returned twice.
    std::vector<std::string> out(g_lines.begin(), g_lines.end());
    g_lines.clear();
    return out;
}

void setLogEcho(bool echo) {
    std::lock_guard lock(g_mutex);
    g_echo = echo;
}

}  // namespace sp
