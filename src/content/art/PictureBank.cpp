#include "content/art/PictureBank.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>

#include "content/art/Pictures.h"
#include "platform/engine/CacheFolder.h"
#include "platform/engine/Log.h"

#ifndef SP_ART_VERSION
#define SP_ART_VERSION 0ull
#endif

namespace sp {
namespace {

constexpr std::string_view kMagic = "SPPIC1";
// Pictures quicker to draw than this are not worth a file, unless they are big: a stored one can
// wait on disk until it is first drawn instead of in memory.
constexpr double kBakeSeconds = 0.002;
constexpr size_t kStoreBytes = 64 * 1024;

// The drawing code's version, and the headline font it may rasterise (a font update redraws).
uint64_t pictureKey(std::string_view name) {
    uint64_t key = SP_ART_VERSION;
    struct stat st {};
    if (::stat("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf", &st) == 0)
        key = contentHash(&st.st_size, sizeof st.st_size, key);
    return contentHash(name.data(), name.size(), key);
}

std::vector<uint8_t> encode(const Image& image) {
    std::vector<uint8_t> out(8 + image.pixels().size());
    const int32_t size[2] = {image.width(), image.height()};
    std::memcpy(out.data(), size, 8);
    std::memcpy(out.data() + 8, image.pixels().data(), image.pixels().size());
    return out;
}

// Takes the bytes over: the title alone is 3.6 MB, read at every start.
std::shared_ptr<Image> decode(std::vector<uint8_t>&& data) {
    if (data.size() < 8) return nullptr;
    int32_t size[2];
    std::memcpy(size, data.data(), 8);
    if (size[0] <= 0 || size[1] <= 0 || size[0] > 8192 || size[1] > 8192 ||
        data.size() != 8 + static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * 4)
        return nullptr;
    data.erase(data.begin(), data.begin() + 8);
    auto image = std::make_shared<Image>(size[0], size[1], std::move(data));
    // Only drawn: its pixels go once uploaded. A prefetched one is not put away on disk meanwhile,
    // as the start-up draws it at once.
    image->setDrawOnly();
    return image;
}

// Draws a picture that has no stored copy, and stores it when it is worth a file.
std::shared_ptr<Image> draw(std::string_view name, const std::string& file, bool& stored) {
    const auto start = std::chrono::steady_clock::now();
    std::shared_ptr<const Image> made;
    {
        // The prefetch worker draws too, and pictures share their faces' glyph caches.
        static std::mutex drawing;
        const std::lock_guard<std::mutex> hold(drawing);
        made = makePicture(name);
    }
    if (!made) return nullptr;
    // Just made and not handed out yet: the bank's pictures are only ever drawn.
    auto pic = std::const_pointer_cast<Image>(made);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!file.empty() && (took >= kBakeSeconds || pic->pixels().size() >= kStoreBytes))
        stored = writeCacheEntry(file, kMagic, pictureKey(name), encode(*pic));
    return pic;
}

}  // namespace

void PictureBank::prefetch(std::vector<std::string> names, PictureReady ready) {
#ifdef __EMSCRIPTEN__
    (void)names;  // no threads in the browser: get() reads them
    (void)ready;
#else
    if (folder_.empty() || prefetch_.valid()) return;
    std::erase_if(names, [&](const std::string& n) { return cache_.contains(n); });
    if (names.empty()) return;
    prefetching_ = names;
    try {
        prefetch_ = std::async(std::launch::async, [folder = folder_, shipped = shipped_, names = std::move(names),
                                                    ready = std::move(ready)] {
            Prefetched found;
            for (const std::string& name : names) {
                const std::string file = folder + "pictures/" + name + ".pic";
                std::shared_ptr<Image> pic;
                bool read = false;
                for (const std::string& from :
                     {file, shipped.empty() ? std::string() : shipped + "pictures/" + name + ".pic"})
                    if (!read && !from.empty())
                        if (auto data = readCacheEntry(from, kMagic, pictureKey(name)))
                            read = (pic = decode(std::move(*data))) != nullptr;
                // A first start has none stored: drawn here, while the window and renderer come up.
                bool stored = false;
                if (!pic) pic = draw(name, file, stored);
                if (!pic) continue;
                pic->setDrawOnly();
                if (ready) ready(pic);
                found.emplace(name, Fetched{std::move(pic), read});
            }
            return found;
        });
    } catch (const std::system_error&) {
        prefetching_.clear();  // get() reads them itself
    }
#endif
}

void PictureBank::takePrefetched() {
    for (auto& [name, got] : prefetch_.get())
        if (cache_.emplace(name, std::move(got.picture)).second && got.read) ++diskHits_;
    prefetching_.clear();
}

std::shared_ptr<const Image> PictureBank::get(std::string_view name) {
    if (prefetch_.valid() && std::find(prefetching_.begin(), prefetching_.end(), name) != prefetching_.end())
        takePrefetched();
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    const std::string file = folder_.empty() ? std::string() : folder_ + "pictures/" + std::string(name) + ".pic";
    const std::string shipped = shipped_.empty() ? std::string() : shipped_ + "pictures/" + std::string(name) + ".pic";
    std::shared_ptr<Image> pic;
    bool stored = false;
    std::string storedAt = file;  // where its pixels are read back from
    for (const std::string& from : {file, shipped})
        if (!pic && !from.empty())
            if (auto data = readCacheEntry(from, kMagic, pictureKey(name))) {
                pic = decode(std::move(*data));
                if (pic) ++diskHits_;
                stored = pic != nullptr;
                storedAt = from;
            }
    if (!pic && !(pic = draw(name, file, stored))) {
        if (warned_.emplace(name).second) logWarning("art: no picture named '", name, "'");
        return nullptr;
    }
    pic->setDrawOnly();
    // A stored picture is read back when a renderer first draws it: a scene builds many it may
    // not show for minutes (dialogs, touch controls), or ever.
    if (stored)
        pic->deferPixels([file = storedAt, key = pictureKey(name), picture = std::string(name)] {
            if (auto data = readCacheEntry(file, kMagic, key))
                if (auto again = decode(std::move(*data))) return std::move(again->pixels());
            const auto drawn = makePicture(picture);  // the file went away: draw it again
            return drawn ? drawn->pixels() : std::vector<uint8_t>();
        });
    cache_.emplace(std::string(name), pic);
    return pic;
}

bool PictureBank::cached(std::string_view name) const { return cache_.find(name) != cache_.end(); }

void PictureBank::preloadAll() {
    for (const std::string& name : pictureNames()) get(name);
}

void PictureBank::clear() {
    if (prefetch_.valid()) takePrefetched();
    cache_.clear();
}

void PictureBank::setShippedFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    shipped_ = std::move(folder);
}

void PictureBank::setCacheFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    folder_ = std::move(folder);
}

}  // namespace sp
