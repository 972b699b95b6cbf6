// The argument of a message sent by name, and of a method exposed by name.
#pragma once

#include <string>
#include <variant>

#include "platform/engine/Ref.h"

namespace sp {

class Component;
class Transform;

using MessageArg = std::variant<std::monostate, int, float, bool, std::string, Ref<Component>, Ref<Transform>>;

/// Numeric view of an argument: ints and floats convert, anything else reads as fallback.
inline float messageFloat(const MessageArg& a, float fallback = 0.f) {
    if (auto f = std::get_if<float>(&a)) return *f;
    if (auto i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return fallback;
}
inline int messageInt(const MessageArg& a, int fallback = 0) {
    if (auto i = std::get_if<int>(&a)) return *i;
    if (auto f = std::get_if<float>(&a)) return static_cast<int>(*f);
    return fallback;
}

}  // namespace sp
