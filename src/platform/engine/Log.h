// Development log: diagnostics only. Lines go to standard error and are kept for the drive protocol.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace sp {

enum class LogLevel { Info, Warning, Error };

/// Writes one line to standard error and keeps it until the next takeLogLines(). The text is made
/// safe first (see logSafe), so a line quoting a file's bytes stays readable UTF-8 text.
void logLine(LogLevel level, const std::string& text);

/// The text with control characters (but tab and newline) and bytes that are not UTF-8 written as \xNN.
std::string logSafe(const std::string& text);

/// The lines written since the last call (oldest first); at most a few thousand are kept.
std::vector<std::string> takeLogLines();

/// Silences standard error output (the lines are still kept); for benchmarks.
void setLogEcho(bool echo);

template <class... A>
std::string concat(A&&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

template <class... A>
void logInfo(A&&... parts) {
    logLine(LogLevel::Info, concat(std::forward<A>(parts)...));
}
template <class... A>
void logWarning(A&&... parts) {
    logLine(LogLevel::Warning, concat(std::forward<A>(parts)...));
}
template <class... A>
void logError(A&&... parts) {
    logLine(LogLevel::Error, concat(std::forward<A>(parts)...));
}

}  // namespace sp
