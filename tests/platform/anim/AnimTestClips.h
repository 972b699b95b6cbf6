// Clips whose root sits at a known x, so a blended pose shows each clip's weight.
#pragma once

#include <memory>

#include "platform/anim/AnimClip.h"

namespace sp::test {

inline std::shared_ptr<AnimClip> holdClip(std::string name, float x, float length = 1.0f, WrapMode wrap = WrapMode::Loop,
                                          std::string path = "") {
    auto c = std::make_shared<AnimClip>(std::move(name), length, wrap);
    c->addPosition(path, 0.0f, {x, 0.0f, 0.0f});
    return c;
}

/// Root x moves from 0 to `length` over the clip: x reads back the clip-local time.
inline std::shared_ptr<AnimClip> clockClip(std::string name, float length, WrapMode wrap) {
    auto c = std::make_shared<AnimClip>(std::move(name), length, wrap);
    c->addPosition("", 0.0f, {0.0f, 0.0f, 0.0f});
    c->addPosition("", length, {length, 0.0f, 0.0f});
    return c;
}

inline float rootX(const Pose& pose) {
    auto it = pose.find("");
    return it == pose.end() ? -999.0f : it->second.position.x;
}

}  // namespace sp::test
