#include "content/art/PictureBank.h"

#include "content/art/Pictures.h"
#include "platform/engine/Log.h"

namespace sp {

std::shared_ptr<const Image> PictureBank::get(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    std::shared_ptr<const Image> pic = makePicture(name);
    if (!pic) {
        if (warned_.emplace(name).second) logWarning("art: no picture named '", name, "'");
        return nullptr;
    }
    cache_.emplace(std::string(name), pic);
    return pic;
}

bool PictureBank::cached(std::string_view name) const { return cache_.find(name) != cache_.end(); }

void PictureBank::preloadAll() {
    for (const std::string& name : pictureNames()) get(name);
}

void PictureBank::clear() { cache_.clear(); }

}  // namespace sp
