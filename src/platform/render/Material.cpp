/*
 * Looks up named material parameters with find, so a missing name yields the caller's fallback and
 * adds no entry.
 */
#include "platform/render/Material.h"

namespace sp {

float Material::getFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

glm::vec4 Material::getVector(const std::string& name, const glm::vec4& fallback) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? fallback : it->second;
}

}  // namespace sp
