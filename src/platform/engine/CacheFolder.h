// The per-user folder for things the game can make again (baked pictures, nav meshes): losing it
// costs start-up time, never progress.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

/// $XDG_CACHE_HOME/strikepoint/ or ~/.cache/strikepoint/, with a trailing slash; empty when neither
/// is known. SP_CACHE_DIR overrides it, and SP_CACHE_DIR=off turns the cache off (empty).
std::string userCacheFolder();

/// Entries made when the game was built, in a "cache" folder beside the executable, with a trailing
/// slash: read where the user's folder has none, so a first start builds nothing it could have been
/// given. Empty when there is no such folder (the web build has none). SP_SHIPPED_CACHE_DIR
/// overrides it, and SP_SHIPPED_CACHE_DIR=off turns it off.
std::string shippedCacheFolder();

/// FNV-1a, 64 bits: a cheap content key, not a defence against tampering.
uint64_t contentHash(const void* data, size_t size, uint64_t seed = 0xcbf29ce484222325ull);

/// A cache entry is the payload behind a header holding a magic tag, a key and the payload's hash,
/// so a torn, truncated or foreign file reads as a miss.
std::optional<std::vector<uint8_t>> readCacheEntry(const std::string& path, std::string_view magic, uint64_t key);
/// Writes through a temporary file and a rename, so readers never see half a file; false on failure
/// (the caller simply goes without the cache).
bool writeCacheEntry(const std::string& path, std::string_view magic, uint64_t key, const std::vector<uint8_t>& payload);

}  // namespace sp
