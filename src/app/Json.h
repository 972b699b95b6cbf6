// A small JSON writer for the drive protocol's one-line answers.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace sp::json {

inline std::string quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

/// Shortest text that reads back as the same number; non-finite values become null.
#ifdef __EMSCRIPTEN__
// The web toolchain's library has no floating-point to_chars: the fewest digits that read back.
template <class T>
std::string shortestNumber(T v) {
    char buf[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (static_cast<T>(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
}
inline std::string number(double v) { return std::isfinite(v) ? shortestNumber(v) : "null"; }
inline std::string number(float v) { return std::isfinite(v) ? shortestNumber(v) : "null"; }
#else
inline std::string number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
inline std::string number(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
#endif
inline std::string number(long long v) { return std::to_string(v); }

inline std::string vec(const vec3& v) { return "[" + number(v.x) + "," + number(v.y) + "," + number(v.z) + "]"; }

inline std::string strings(const std::vector<std::string>& xs) {
    std::string out = "[";
    for (size_t i = 0; i < xs.size(); ++i) out += (i ? "," : "") + quote(xs[i]);
    return out + "]";
}

/// Builds {"ok":true,...} answers field by field.
class Answer {
public:
    Answer& raw(const std::string& key, const std::string& jsonValue) {
        body_ += "," + quote(key) + ":" + jsonValue;
        return *this;
    }
    Answer& str(const std::string& key, const std::string& v) { return raw(key, quote(v)); }
    Answer& num(const std::string& key, double v) { return raw(key, number(v)); }
    Answer& num(const std::string& key, float v) { return raw(key, number(v)); }
    Answer& integer(const std::string& key, long long v) { return raw(key, number(v)); }
    Answer& boolean(const std::string& key, bool v) { return raw(key, v ? "true" : "false"); }
    std::string text() const { return "{\"ok\":true" + body_ + "}"; }

private:
    std::string body_;
};

inline std::string error(const std::string& what) { return "{\"ok\":false,\"error\":" + quote(what) + "}"; }

}  // namespace sp::json
