// NavMesh::build: the Recast voxel pipeline from triangles to a single Detour tile.
#include "platform/engine/CacheFolder.h"
#include "platform/engine/Log.h"
#include "platform/nav/Nav_internal.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cstring>

namespace sp {

using namespace nav_internal;

namespace {

// Recast reports its own failures (out of memory, too many vertices) through the context.
class LoggingContext : public rcContext {
public:
    // Passing true turns on logging and timers together; the timers go off again because build()
    // measures its time itself.
    LoggingContext() : rcContext(true) { enableTimer(false); }

protected:
    // Only errors are passed on. The length is held at zero or more because a negative one would
    // become a huge size_t.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) logError("nav: recast: ", std::string(message, size_t(std::max(length, 0))));
    }
};

// Frees a Recast object with its matching function when the scope ends, which lets build() return
// early at any stage. Copying is deleted because two owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

std::string settingsProblem(const NavBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.f; };
    if (!positive(s.cellSize) || !positive(s.cellHeight)) return "cell size and height must be positive";
    if (!positive(s.agentRadius) || !positive(s.agentHeight)) return "agent radius and height must be positive";
    if (!std::isfinite(s.agentMaxClimb) || s.agentMaxClimb < 0.f) return "agent climb must be >= 0";
    if (!std::isfinite(s.agentMaxSlope) || s.agentMaxSlope <= 0.f || s.agentMaxSlope >= 90.f)
        return "agent slope must be between 0 and 90 degrees";
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON) return "vertsPerPoly must be 3-6";
    if (!std::isfinite(s.regionMinSize) || !std::isfinite(s.regionMergeSize) || !std::isfinite(s.edgeMaxLength) ||
        !std::isfinite(s.edgeMaxError) || !std::isfinite(s.detailSampleDistance) ||
        !std::isfinite(s.detailSampleMaxError) || s.regionMinSize < 0.f || s.regionMergeSize < 0.f ||
        s.edgeMaxLength < 0.f || s.edgeMaxError <= 0.f || s.detailSampleDistance < 0.f || s.detailSampleMaxError < 0.f)
        return "region, edge and detail settings must be finite and non-negative";
    return {};
}

// Has to pass before the arrays are hashed or given to Recast, which follows the indices without
// checking them.
std::string geometryProblem(const std::vector<vec3>& vertices, const std::vector<uint32_t>& indices) {
    if (vertices.empty() || indices.empty()) return "no triangles";
    if (indices.size() % 3 != 0) return concat("index count ", indices.size(), " is not a multiple of 3");
    // Recast takes its counts as int, so larger meshes could not be described to it.
    if (vertices.size() > size_t(INT32_MAX) || indices.size() / 3 > size_t(INT32_MAX)) return "too many triangles";
    for (const vec3& v : vertices)
        if (!finite(v)) return "a vertex is not finite";
    for (uint32_t i : indices)
        if (i >= vertices.size()) return concat("index ", i, " is past the ", vertices.size(), " vertices");
    return {};
}

constexpr std::string_view kCacheMagic = "SPNAV1";

// The triangles and every setting: any change to either is another mesh.
uint64_t cacheKey(const std::vector<vec3>& vertices, const std::vector<uint32_t>& indices, const NavBuildSettings& s) {
    const float fields[] = {s.cellSize,
                            s.cellHeight,
                            s.agentRadius,
                            s.agentHeight,
                            s.agentMaxClimb,
                            s.agentMaxSlope,
                            s.regionMinSize,
                            s.regionMergeSize,
                            s.edgeMaxLength,
                            s.edgeMaxError,
                            s.detailSampleDistance,
                            s.detailSampleMaxError,
                            static_cast<float>(s.vertsPerPoly),
                            static_cast<float>(DT_NAVMESH_VERSION)};
    uint64_t h = contentHash(fields, sizeof fields);
    h = contentHash(vertices.data(), vertices.size() * sizeof(vec3), h);
    return contentHash(indices.data(), indices.size() * sizeof(uint32_t), h);
}

// Stored as raw bytes in front of the tile. Changing these fields changes the entry's layout, and
// entries written earlier under the same kCacheMagic would be misread.
struct CachedStats {
    int32_t gridWidth, gridDepth, polygons, vertices;
};

}  // namespace

void NavMesh::setCacheFolder(std::string folder) {
    // The trailing slash lets build() append its path directly. An empty folder stays empty, which
    // turns the cache off.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    cacheFolder_ = std::move(folder);
}

void NavMesh::setShippedFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    shippedFolder_ = std::move(folder);
}

// Takes over the tile whatever the outcome: it ends up owned by the mesh or freed, so the caller
// must not touch it afterwards, even on false. The tile must come from dtAlloc, since Detour's own
// free function releases it.
bool NavMesh::adopt(unsigned char* tile, int tileSize) {
    auto data = std::make_shared<MeshData>();
    data->mesh = dtAllocNavMesh();
    if (!data->mesh) {
        dtFree(tile);
        logError("nav: build failed while allocating the Detour mesh");
        return false;
    }
    if (dtStatusFailed(data->mesh->init(tile, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tile);  // init does not take ownership when it fails
        logError("nav: build failed while initialising the Detour mesh");
        return false;
    }
    data->query = dtAllocNavMeshQuery();
    // From here on the mesh owns the tile, so this failure path must not free it again. 4096 is
    // the most nodes one search can use.
    if (!data->query || dtStatusFailed(data->query->init(data->mesh, 4096))) {
        logError("nav: build failed while initialising queries");
        return false;
    }
    // A polygon needs kWalkFlag to be found or crossed; build() leaves the flags of the others at
    // 0.
    data->filter.setIncludeFlags(kWalkFlag);
    data->filter.setExcludeFlags(0);
    // Replaced last, so a failed attempt leaves the mesh that was there before in use.
    data_ = std::move(data);
    return true;
}

bool NavMesh::build(const std::vector<vec3>& vertices, const std::vector<uint32_t>& indices, const NavBuildSettings& s) {
    static_assert(sizeof(vec3) == 3 * sizeof(float), "Recast reads vertices as packed floats");
    const auto started = std::chrono::steady_clock::now();
    if (const std::string why = settingsProblem(s); !why.empty()) {
        logError("nav: build rejected: ", why);
        return false;
    }
    if (const std::string why = geometryProblem(vertices, indices); !why.empty()) {
        logError("nav: build rejected: ", why);
        return false;
    }
    const uint64_t key = cacheKey(vertices, indices, s);
    const std::string entryName = concat("navmesh/", std::hex, key, ".nav");
    const std::string cacheFile = cacheFolder_.empty() ? std::string() : cacheFolder_ + entryName;
    // The user's folder first, then what came with the game.
    for (const std::string& file : {cacheFile, shippedFolder_.empty() ? std::string() : shippedFolder_ + entryName}) {
        if (file.empty()) continue;
        if (auto entry = readCacheEntry(file, kCacheMagic, key); entry && entry->size() > sizeof(CachedStats)) {
            CachedStats cs;
            std::memcpy(&cs, entry->data(), sizeof cs);
            const int tileSize = int(entry->size() - sizeof cs);
            auto* tile = static_cast<unsigned char*>(dtAlloc(tileSize, DT_ALLOC_PERM));
            if (tile) {
                std::memcpy(tile, entry->data() + sizeof cs, size_t(tileSize));
                if (adopt(tile, tileSize)) {
                    settings_ = s;
                    stats_ = {};
                    stats_.fromCache = true;
                    stats_.gridWidth = cs.gridWidth;
                    stats_.gridDepth = cs.gridDepth;
                    stats_.polygons = cs.polygons;
                    stats_.vertices = cs.vertices;
                    stats_.milliseconds =
                        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
                    return true;
                }
            }
            logWarning("nav: cached mesh ", file, " does not load; building it again");
        }
    }
    const float* verts = &vertices[0].x;
    const int nverts = int(vertices.size());
    const std::vector<int> tris(indices.begin(), indices.end());
    const int ntris = int(tris.size() / 3);

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0 || int64_t(cfg.width) * cfg.height > 64ll * 1024 * 1024) {
        logError("nav: build rejected: a ", cfg.width, " x ", cfg.height, " voxel grid; raise the cell size");
        return false;
    }

    LoggingContext ctx;
    auto fail = [&](const char* stage) {
        logError("nav: build failed while ", stage);
        return false;
    };
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("allocating the heightfield");
    {
        std::vector<unsigned char> areas(size_t(ntris), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
        if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
            return fail("rasterizing triangles");
    }
    // Walk over kerbs, not off ledges or into spaces too low to stand in.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compacting the heightfield");
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
    // Watershed regions give the cleanest polygons for open maps with scattered cover.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("building regions");

    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("tracing contours");
    Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return fail("building polygons");
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail("building height detail");
    if (poly->npolys == 0) {
        logError("nav: build found no walkable ground (is the ground wound counter-clockwise seen from above?)");
        return false;
    }
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* tile = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tile, &tileSize)) return fail("packing the Detour tile (too many vertices?)");

    if (!cacheFile.empty()) {
        const CachedStats cs{cfg.width, cfg.height, poly->npolys, poly->nverts};
        std::vector<uint8_t> entry(sizeof cs + size_t(tileSize));
        std::memcpy(entry.data(), &cs, sizeof cs);
        std::memcpy(entry.data() + sizeof cs, tile, size_t(tileSize));
        writeCacheEntry(cacheFile, kCacheMagic, key, entry);
    }
    if (!adopt(tile, tileSize)) return false;
    settings_ = s;
    stats_.fromCache = false;
    stats_.gridWidth = cfg.width;
    stats_.gridDepth = cfg.height;
    stats_.polygons = poly->npolys;
    stats_.vertices = poly->nverts;
    stats_.milliseconds = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
    return true;
}

}  // namespace sp
