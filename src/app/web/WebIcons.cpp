// Writes the web build's launcher icons from the title artwork: icon-192.png, icon-512.png,
// icon-maskable-512.png (the name kept inside the circle a launcher may cut it to) and
// apple-touch-icon.png (180 px, opaque). Runs under node at
// build time: web-icons OUTDIR.
#include <algorithm>
#include <cstdio>
#include <string>

#include "content/art/Pictures.h"
#include "platform/render/Image.h"

namespace {

using sp::Image;
using sp::Rect;

// The whole title, name and all, fitted across a square of size px at `width` of its side; above
// and below it each column's edge pixel carries on, so the sky and the ground run to the corners,
// and beside it each row goes on in the mean colour of the band's outer edge around it (a row's
// edge pixel carried on drew a palm leaf or a gun barrel out to the icon's edge as a line).
// Scaled in halvings first (one bilinear step from 1280 to 192 px would skip most source pixels).
sp::Rgba8 edgeMean(const Image& band, bool left, int y) {
    const int cols = std::max(1, band.width() / 24), rows = std::max(1, band.height() / 40);
    int sum[3] = {0, 0, 0}, n = 0;
    for (int dy = -rows; dy <= rows; ++dy)
        for (int i = 0; i < cols; ++i) {
            const sp::Rgba8 p = band.at(left ? i : band.width() - 1 - i, std::clamp(y + dy, 0, band.height() - 1));
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, ++n;
        }
    return {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n), static_cast<uint8_t>(sum[2] / n), 255};
}

Image square(const Image& title, int size, float width) {
    const int w = static_cast<int>(static_cast<float>(size) * width + 0.5f);
    const int h = std::max(1, w * title.height() / title.width());
    Image cur(title.width(), title.height(), sp::kBlack);
    cur.drawImage(title, {0.f, 0.f, static_cast<float>(cur.width()), static_cast<float>(cur.height())});
    while (cur.width() / 2 >= w * 2) {
        Image half(cur.width() / 2, cur.height() / 2, sp::kBlack);
        half.drawImage(cur, {0.f, 0.f, static_cast<float>(half.width()), static_cast<float>(half.height())});
        cur = std::move(half);
    }
    Image band(w, h, sp::kBlack);
    band.drawImage(cur, {0.f, 0.f, static_cast<float>(w), static_cast<float>(h)});
    Image out(size, size, sp::kBlack);
    const int x0 = (size - w) / 2, y0 = (size - h) / 2, fade = std::max(1, w / 10);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int bx = x - x0, by = std::clamp(y - y0, 0, h - 1);
            sp::Rgba8 c = bx < 0 || bx >= w ? edgeMean(band, bx < 0, by) : band.at(bx, by);
            // The band's outer strip fades into that mean, so the scene has no cut edge.
            if (const int in = std::min(bx, w - 1 - bx); in >= 0 && in < fade && width < 1.f) {
                const sp::Rgba8 m = edgeMean(band, bx < w / 2, by);
                const float t = static_cast<float>(in) / static_cast<float>(fade);
                auto mix = [t](uint8_t a, uint8_t b) {
                    return static_cast<uint8_t>(static_cast<float>(b) + (static_cast<float>(a) - b) * t + 0.5f);
                };
                c = {mix(c.r, m.r), mix(c.g, m.g), mix(c.b, m.b), 255};
            }
            c.a = 255;
            out.set(x, y, c);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web-icons OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const sp::Picture title = sp::titlePicture();
    if (!title || title->empty()) {
        std::fprintf(stderr, "web-icons: the title artwork came out empty\n");
        return 1;
    }
    // A maskable icon may be cut to a circle of 80% of its side: the name goes well inside it.
    const bool ok = square(*title, 192, 1.f).savePng(dir + "/icon-192.png") &&
                    square(*title, 512, 1.f).savePng(dir + "/icon-512.png") &&
                    square(*title, 512, 0.7f).savePng(dir + "/icon-maskable-512.png") &&
                    square(*title, 180, 1.f).savePng(dir + "/apple-touch-icon.png");
    return ok ? 0 : 1;
}
