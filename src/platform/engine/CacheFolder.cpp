#include "platform/engine/CacheFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/engine/Log.h"

namespace sp {
namespace {

constexpr size_t kMagic = 8;

// Written and read as raw memory, so field order, sizes and the machine's byte order are the file
// format.
struct Header {
    char magic[kMagic];
    uint64_t key;
    uint64_t size;
    uint64_t hash;
};

bool makeFolders(const std::string& path) {
    // Starts at 1 to pass over the leading slash. Only what stands before a slash is made:
    // "/a/b/c.bin" creates /a and /a/b, and a folder that already exists is no failure.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// The payload's checksum: four 64-bit lanes of multiply-rotate rounds, so a picture of several
// megabytes is checked at memory speed rather than one multiply per byte.
uint64_t rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

uint64_t payloadChecksum(const uint8_t* p, size_t size) {
    constexpr uint64_t kP1 = 0x9e3779b185ebca87ull, kP2 = 0xc2b2ae3d27d4eb4full;
    uint64_t lane[4] = {kP1 + kP2, kP2, 0, 0ull - kP1};
    size_t i = 0;
    // Whole 32-byte blocks go through the lanes and the rest byte by byte: 70 bytes make two
    // blocks and a tail of six.
    for (; i + 32 <= size; i += 32)
        for (int l = 0; l < 4; ++l) {
            uint64_t w;
            // memcpy because p + i may not be aligned for a 64-bit read.
            std::memcpy(&w, p + i + 8 * l, 8);
            lane[l] = rotl(lane[l] + w * kP2, 31) * kP1;
        }
    uint64_t h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18) + size;
    for (; i < size; ++i) h = rotl(h ^ (p[i] * kP1), 23) * kP2;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    return h;
}

// Stored keys carry the checksum's kind: entries written with the older per-byte checksum are then
// plain misses, remade without a warning about damage.
constexpr uint64_t kChecksumKind = 0x5a17c0de00000002ull;

void fillMagic(char (&out)[kMagic], std::string_view magic) {
    // Zero padding lets a short tag compare equal over all eight bytes. Longer tags are cut, so
    // tags must differ within their first eight characters.
    std::memset(out, 0, kMagic);
    std::memcpy(out, magic.data(), std::min(magic.size(), kMagic));
}

}  // namespace

std::string userCacheFolder() {
    if (const char* forced = std::getenv("SP_CACHE_DIR"); forced && *forced) {
        if (std::strcmp(forced, "off") == 0) return {};
        std::string dir = forced;
        if (dir.back() != '/') dir += '/';
        return dir;
    }
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/strikepoint/";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/strikepoint/";
    return {};
}

std::string shippedCacheFolder() {
    auto folder = [](std::string dir) {
        if (!dir.empty() && dir.back() != '/') dir += '/';
        struct stat st {};
        return !dir.empty() && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? dir : std::string();
    };
    if (const char* forced = std::getenv("SP_SHIPPED_CACHE_DIR"); forced && *forced)
        return std::strcmp(forced, "off") == 0 ? std::string() : folder(forced);
#ifdef __EMSCRIPTEN__
    return {};
#else
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    std::string path(exe, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return folder(path.substr(0, slash + 1) + "cache");
#endif
}

uint64_t contentHash(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const uint8_t*>(data);
    // Passing one call's result as the next call's seed hashes the two blocks as if they were
    // joined.
    uint64_t h = seed;
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

std::optional<std::vector<uint8_t>> readCacheEntry(const std::string& path, std::string_view magic, uint64_t key) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    Header h{};
    char want[kMagic];
    fillMagic(want, magic);
    std::optional<std::vector<uint8_t>> out;
    if (std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, want, kMagic) == 0 &&
        h.key == (key ^ kChecksumKind) && h.size < (1ull << 30)) {
        std::vector<uint8_t> payload(h.size);
        const bool whole = (payload.empty() || std::fread(payload.data(), 1, payload.size(), f) == payload.size()) &&
                           std::fgetc(f) == EOF;
        if (whole && payloadChecksum(payload.data(), payload.size()) == h.hash)
            out = std::move(payload);
        else
            logWarning("cache: ", path, " is damaged; making it again");
    }
    std::fclose(f);
    return out;
}

bool writeCacheEntry(const std::string& path, std::string_view magic, uint64_t key, const std::vector<uint8_t>& payload) {
    if (path.empty() || !makeFolders(path)) return false;
    Header h{};
    fillMagic(h.magic, magic);
    h.key = key ^ kChecksumKind;
    h.size = payload.size();
    h.hash = payloadChecksum(payload.data(), payload.size());
    // A name no other writer has: two threads, or two games on one cache, may write one entry at once.
    std::string tmp = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        std::remove(tmp.c_str());
        return false;
    }
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 &&
              (payload.empty() || std::fwrite(payload.data(), 1, payload.size(), f) == payload.size());
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    std::remove(tmp.c_str());
    return false;
}

}  // namespace sp
