// The drive protocol's one-line answers, built on a JSON library so every line a client reads is
// valid UTF-8 JSON whatever bytes a command or a log line carried.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace sp::json {

using Value = nlohmann::ordered_json;

/// One line of JSON; bytes that are not UTF-8 become U+FFFD rather than breaking the line.
inline std::string dump(const Value& v) { return v.dump(-1, ' ', false, Value::error_handler_t::replace); }

/// A double as the value it prints as: whole numbers stay integers ("1", not "1.0"), non-finite
/// values become null.
inline Value numberValue(double v) {
    if (!std::isfinite(v)) return nullptr;
    if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0) return static_cast<std::int64_t>(v);
    return v;
}
/// A float by its shortest decimal text, so 0.1f answers 0.1 and not 0.10000000149011612.
inline Value numberValue(float v) {
    if (!std::isfinite(v)) return nullptr;
    char buf[40];
#ifdef __EMSCRIPTEN__
    // The web toolchain's library has no floating-point to_chars: the fewest digits that read back.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (static_cast<float>(std::strtod(buf, nullptr)) == v) break;
    }
    return numberValue(std::strtod(buf, nullptr));
#else
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    std::from_chars(buf, r.ptr, d);
    return numberValue(d);
#endif
}

inline std::string quote(const std::string& s) { return dump(Value(s)); }
inline std::string number(double v) { return dump(numberValue(v)); }
inline std::string number(float v) { return dump(numberValue(v)); }
inline std::string number(long long v) { return std::to_string(v); }

inline Value vecValue(const vec3& v) { return Value::array({numberValue(v.x), numberValue(v.y), numberValue(v.z)}); }
inline std::string vec(const vec3& v) { return dump(vecValue(v)); }

inline std::string strings(const std::vector<std::string>& xs) { return dump(Value(xs)); }

/// Builds {"ok":true,...} answers field by field.
class Answer {
public:
    Answer() : body_(Value::object({{"ok", true}})) {}
    /// jsonValue is JSON text (from the helpers above, or put together from them); text that does
    /// not parse throws, which the session answers as a failed command.
    Answer& raw(const std::string& key, const std::string& jsonValue) { return value(key, Value::parse(jsonValue)); }
    Answer& value(const std::string& key, Value v) {
        body_[key] = std::move(v);
        return *this;
    }
    Answer& str(const std::string& key, const std::string& v) { return value(key, v); }
    Answer& num(const std::string& key, double v) { return value(key, numberValue(v)); }
    Answer& num(const std::string& key, float v) { return value(key, numberValue(v)); }
    Answer& integer(const std::string& key, long long v) { return value(key, v); }
    Answer& boolean(const std::string& key, bool v) { return value(key, v); }
    std::string text() const { return dump(body_); }

private:
    Value body_;
};

inline std::string error(const std::string& what) { return dump(Value::object({{"ok", false}, {"error", what}})); }

}  // namespace sp::json
