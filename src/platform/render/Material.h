// Surface description for mesh draws. Plain data owned by the scene layer; draws point at it.
#pragma once

#include "platform/render/RenderTypes.h"

#include <map>
#include <string>

namespace sp {

/// The program that draws a material: the standard lit one, or an effect shader that reads the
/// material's named parameters.
enum class MaterialShader {
    Standard,
    /// A visible explosion: "_ChannelFactor" (vec4) mixes three noise layers, "_Range" (x, in
    /// seconds of growth) swells a ball along the mesh's directions from its centre (the mesh's own
    /// size only bounds it), "_ClipRange" (1 down to 0) burns it away. Always blended.
    Burst,
};

struct Material {
    glm::vec4 color = kWhite;  ///< multiplies vertex colour and texture; straight alpha
    TextureHandle texture;     ///< optional; sampled with the mesh uvs
    glm::vec3 emissive{0.f};   ///< added after lighting, not affected by lights
    bool unlit = false;        ///< colour as is, no sun, ambient or point lights
    bool transparent = false;  ///< alpha blended after opaque draws, back to front, no depth write
    bool doubleSided = false;  ///< draws back faces too (with the normal flipped)
    bool fog = true;           ///< whether the environment fog tints this surface
    bool castsShadow = true;   ///< into the sun's shadow map (opaque, lit materials only)
    bool shadowOnly = false;   ///< drawn into the shadow map alone: casters merged for it
    MaterialShader shader = MaterialShader::Standard;

    /// Named shader parameters. The standard shader ignores names it does not know; they are kept
    /// for special shaders and for game code that reads them back.
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    void setVector(const std::string& name, const glm::vec4& value) { vectors_[name] = value; }
    float getFloat(const std::string& name, float fallback = 0.f) const;
    glm::vec4 getVector(const std::string& name, const glm::vec4& fallback = glm::vec4(0.f)) const;
    bool hasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    bool hasVector(const std::string& name) const { return vectors_.count(name) != 0; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, glm::vec4>& vectors() const { return vectors_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, glm::vec4> vectors_;
};

}  // namespace sp
