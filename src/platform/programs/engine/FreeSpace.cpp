#include "FreeSpace.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kvl::Engine {
namespace {

// Nearer than what another photo found by more than the share of the depth
// that two matches agree within, on at least this many other photos and on
// more than the photos that see it where it is (its own among them): a few
// photos' mismatches may see through a true point, while a misplaced one is
// seen through by most of the photos that look at its place.
constexpr double kFreeSpaceShare = 0.01;
constexpr int kFewestSeeingThrough = 4;
// Pixels a side of a block.
constexpr int kBlock = 2;

enum class ESight { eNothing, eThrough, eThere };

// What a photo sees where the point falls: something farther, the point at
// its depth, or nothing to go by (no depth, or a nearer surface hiding it).
ESight Sight(const SeenDepths& seen, const Eigen::Vector3d& point)
{
    const StereoCamera& camera = *seen.camera;
    const Eigen::Vector3d local = camera.rotation * point + camera.translation;
    if (!(local.z() > 0))
        return ESight::eNothing;
    const double u = local.x() / local.z(), v = local.y() / local.z();
    const double radial = 1 + camera.k1 * (u * u + v * v);
    // Pixel centres stay centres at the maps' resolution.
    const double x = (camera.focal * u * radial + camera.cx + 0.5) / seen.sampling - 0.5;
    const double y = (camera.focal * v * radial + camera.cy + 0.5) / seen.sampling - 0.5;
    if (!(x >= -0.5 && y >= -0.5 && x < seen.columns * kBlock && y < seen.rows * kBlock))
        return ESight::eNothing;
    const long column = std::lround(x) / kBlock, row = std::lround(y) / kBlock;
    if (column >= seen.columns || row >= seen.rows)
        return ESight::eNothing;
    const size_t block = size_t(row * seen.columns + column);
    const double found = double(seen.nearestFound[block]);
    if (found > 0 && local.z() < found * (1 - kFreeSpaceShare))
        return ESight::eThrough;
    const double nearest = double(seen.nearest[block]), farthest = double(seen.farthest[block]);
    return nearest > 0 && local.z() >= nearest * (1 - kFreeSpaceShare) && local.z() <= farthest * (1 + kFreeSpaceShare)
               ? ESight::eThere
               : ESight::eNothing;
}

} // namespace

SeenDepths NearestDepths(const StereoCamera& camera, double sampling, const std::vector<float>& found,
                         const std::vector<float>& kept, int width, int height)
{
    SeenDepths seen;
    seen.camera = &camera;
    seen.sampling = sampling;
    if (width <= 0 || height <= 0 || found.size() != size_t(width) * size_t(height) || kept.size() != found.size())
        return seen;
    seen.columns = (width + kBlock - 1) / kBlock;
    seen.rows = (height + kBlock - 1) / kBlock;
    const size_t blocks = size_t(seen.columns) * size_t(seen.rows);
    seen.nearestFound.assign(blocks, 0);
    seen.nearest.assign(blocks, 0);
    seen.farthest.assign(blocks, 0);
    constexpr float none = std::numeric_limits<float>::max();
    for (int row = 0; row < seen.rows; ++row)
        for (int column = 0; column < seen.columns; ++column) {
            float nearestFound = none, nearest = none, farthest = 0;
            for (int y = std::max(0, row * kBlock - 1); y <= std::min(height - 1, (row + 1) * kBlock); ++y)
                for (int x = std::max(0, column * kBlock - 1); x <= std::min(width - 1, (column + 1) * kBlock); ++x) {
                    const size_t at = size_t(y) * size_t(width) + size_t(x);
                    if (found[at] > 0)
                        nearestFound = std::min(nearestFound, found[at]);
                    if (kept[at] > 0) {
                        nearest = std::min(nearest, kept[at]);
                        farthest = std::max(farthest, kept[at]);
                    }
                }
            const size_t block = size_t(row) * size_t(seen.columns) + size_t(column);
            seen.nearestFound[block] = nearestFound < none ? nearestFound : 0;
            seen.nearest[block] = nearest < none ? nearest : 0;
            seen.farthest[block] = farthest;
        }
    return seen;
}

bool InFreeSpace(const std::vector<SeenDepths>& photos, const std::vector<int>& ownPhotos, const Eigen::Vector3d& point)
{
    int through = 0, there = int(ownPhotos.size());
    for (const SeenDepths& seen : photos) {
        if (!seen.camera || seen.nearestFound.empty()
            || std::find(ownPhotos.begin(), ownPhotos.end(), seen.camera->id) != ownPhotos.end())
            continue;
        const ESight sight = Sight(seen, point);
        through += sight == ESight::eThrough ? 1 : 0;
        there += sight == ESight::eThere ? 1 : 0;
    }
    return through >= kFewestSeeingThrough && through > there;
}

} // namespace Kvl::Engine
