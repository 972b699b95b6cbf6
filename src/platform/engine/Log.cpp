#include "platform/engine/Log.h"

#include <cstdio>
#include <deque>

namespace sp {
namespace {
// A drive client that never reads the log must not make memory grow without end.
constexpr size_t kKeptLines = 4096;
std::deque<std::string> g_lines;
bool g_echo = true;
}  // namespace

void logLine(LogLevel level, const std::string& text) {
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    std::string line = prefix + text;
    if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
    g_lines.push_back(std::move(line));
    if (g_lines.size() > kKeptLines) g_lines.pop_front();
}

std::vector<std::string> takeLogLines() {
    std::vector<std::string> out(g_lines.begin(), g_lines.end());
    g_lines.clear();
    return out;
}

void setLogEcho(bool echo) { g_echo = echo; }

}  // namespace sp
