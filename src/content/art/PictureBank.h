// Pictures by name, each built on first use and kept for the life of the bank. They are draw-only
// (Image::setDrawOnly): once a window's renderer has uploaded one, its pixels are freed, and one
// kept in the cache folder holds only its size until it is first drawn (Image::deferPixels).
#pragma once

#include "platform/render/Image.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

/// Work on a picture just read, run on the worker that read it (see PictureBank::prefetch).
using PictureReady = std::function<void(const std::shared_ptr<const Image>&)>;

class PictureBank {
public:
    /// The named picture, built the first time it is asked for (that call can take milliseconds; the
    /// title and the scope are the slow ones). An unknown name logs one warning per name and gives nullptr.
    std::shared_ptr<const Image> get(std::string_view name);
    /// Whether the picture has been built already.
    bool cached(std::string_view name) const;
    /// Builds every picture now, e.g. behind a loading screen.
    void preloadAll();
    /// Starts reading the named pictures' stored copies on a worker thread, so a start-up that will
    /// draw them reads them while it does other things; get() of one of them waits for the worker.
    /// Names without a stored copy are drawn (and stored) by the worker too. `ready`, when given,
    /// runs on the worker for each picture (e.g. to get its texels ready for the GPU).
    void prefetch(std::vector<std::string> names, PictureReady ready = {});
    /// Drops the cached pictures; later get() calls build them again.
    void clear();
    /// Where costly pictures are kept between runs (a "pictures" folder inside); empty keeps none.
    /// A stored picture is used only if the drawing code is unchanged since it was kept.
    void setCacheFolder(std::string folder);
    /// A read-only folder of stored pictures made when the game was built, read where the cache
    /// folder has none (a first start); empty reads none.
    void setShippedFolder(std::string folder);
    /// How many pictures came from the cache folder instead of being drawn.
    int diskHits() const { return diskHits_; }

private:
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> cache_;
    std::set<std::string, std::less<>> warned_;
    std::string folder_, shipped_;
    int diskHits_ = 0;
    struct Fetched {
        std::shared_ptr<const Image> picture;
        bool read = false;  ///< from the cache folder, not drawn
    };
    using Prefetched = std::map<std::string, Fetched, std::less<>>;
    std::vector<std::string> prefetching_;
    std::future<Prefetched> prefetch_;
    void takePrefetched();
};

}  // namespace sp
