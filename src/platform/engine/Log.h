// Development log: diagnostics only. Lines go to standard error and are kept for the drive protocol.
#pragma once

#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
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

namespace detail {
template <class T>
using Bare = std::remove_cvref_t<T>;
// Whole numbers that a stream writes as decimal digits (not bool, not the character types).
template <class T>
constexpr bool kConcatNumber = std::is_integral_v<Bare<T>> && !std::is_same_v<Bare<T>, bool> &&
                               !std::is_same_v<Bare<T>, char> && !std::is_same_v<Bare<T>, signed char> &&
                               !std::is_same_v<Bare<T>, unsigned char> && !std::is_same_v<Bare<T>, wchar_t> &&
                               !std::is_same_v<Bare<T>, char8_t> && !std::is_same_v<Bare<T>, char16_t> &&
                               !std::is_same_v<Bare<T>, char32_t>;
template <class T>
constexpr bool kConcatText = std::is_convertible_v<const Bare<T>&, std::string_view> && !std::is_pointer_v<Bare<T>>;
template <class T>
constexpr bool kConcatFast = kConcatNumber<T> || kConcatText<T> || std::is_same_v<std::decay_t<T>, const char*> ||
                             std::is_same_v<std::decay_t<T>, char*>;

template <class T>
void concatAppend(std::string& out, const T& part) {
    if constexpr (kConcatNumber<T>) {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, part);
        out.append(digits, r.ptr);
    } else if constexpr (kConcatText<T>) {
        out.append(std::string_view(part));
    } else {
        if (part) out.append(part);
    }
}
}  // namespace detail

/// The parts as a stream writes them. Text and whole numbers (HUD counters every frame) skip the stream.
template <class... A>
std::string concat(A&&... parts) {
    if constexpr ((detail::kConcatFast<A> && ...)) {
        std::string out;
        (detail::concatAppend(out, parts), ...);
        return out;
    } else {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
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
