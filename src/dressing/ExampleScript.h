// Paints a texture of its own (the two bottom rows cyan, the rest transparent) and puts it on its
// object's surface.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace sp {

class Image;
class MeshRenderer;

class ExampleScript : public Component {
public:
    /// Texture width in pixels.
    int pixWidth = 0;
    /// Texture height in pixels.
    int pixHeight = 0;

private:
    std::shared_ptr<Image> noiseTex;
    /// pixWidth x pixHeight colours, row after row from the bottom row.
    std::vector<vec4> pix;
    Ref<MeshRenderer> rend;

public:
    /// Larger textures are refused: the buffer would be too big to paint every frame.
    static constexpr int kMaxSide = 4096;

    /// First frame: the renderer, the texture and the buffer.
    void start() override;
    /// Every frame: rows 0 and 1 cyan, then what changed into the texture.
    void update() override;
    /// The first pixHeight entries of the buffer opaque black, then the buffer into the texture.
    void DoBlackColor();

    const std::vector<vec4>& pixels() const { return pix; }
    const std::shared_ptr<Image>& texture() const { return noiseTex; }
    /// Times the texture was filled from the buffer.
    int uploads() const { return uploads_; }

private:
    bool ready() const { return noiseTex != nullptr; }
    /// Entries [from, to) of the buffer changed since the texture was last filled.
    void touched(size_t from, size_t to);
    void upload();
    int uploads_ = 0;
    // Only changed entries are converted; the rest of the texture already holds them.
    size_t dirtyFrom_ = 0, dirtyTo_ = 0;
};

}  // namespace sp
