#pragma once

#include "pick/Parallel.h"

#include <Mavix/IO/FaceArrays.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// The arrays of a mesh split by one bit per element (removed or kept) and
// merged back in the original order, shared by the undo steps that remove
// faces.
namespace Mavix::Graphics::ElementBits {

inline constexpr size_t kFacesPerTask = 1 << 15;

inline size_t countSet(const std::vector<bool>& bits)
{
    return size_t(std::count(bits.begin(), bits.end(), true));
}

// Sized exactly up front: a vector sized for everything and shrunk after
// would touch, and then copy, pages of a large mesh twice.
template<class T>
void keepWhere(const std::vector<T>& from, const std::vector<bool>& removed, size_t removedCount, size_t perElement,
               std::vector<T>& kept, std::vector<T>* dropped = nullptr)
{
    if (from.empty())
        return;
    kept.resize((removed.size() - removedCount) * perElement);
    if (dropped != nullptr)
        dropped->resize(removedCount * perElement);
    T* keep = kept.data();
    T* drop = dropped != nullptr ? dropped->data() : nullptr;
    const T* in = from.data();
    for (size_t i = 0; i < removed.size(); ++i, in += perElement) {
        if (!removed[i]) {
            keep = std::copy(in, in + perElement, keep);
        } else if (drop != nullptr) {
            drop = std::copy(in, in + perElement, drop);
        }
    }
}

// Interleaves kept and removed elements back into the original order, in
// blocks on all cores: each block starts after the removed elements before it.
template<class T>
std::vector<T> merge(const std::vector<T>& kept, const std::vector<T>& removed, const std::vector<bool>& isRemoved,
                     size_t perElement)
{
    std::vector<T> all;
    if (kept.empty() && removed.empty())
        return all;
    all.resize(kept.size() + removed.size());
    constexpr size_t kBlock = 1 << 16;
    const size_t blocks = (isRemoved.size() + kBlock - 1) / kBlock;
    std::vector<size_t> removedBefore(blocks + 1, 0);
    ParallelFor(blocks, 1, [&](size_t begin, size_t end) {
        for (size_t block = begin; block < end; ++block) {
            const auto first = isRemoved.begin() + long(block * kBlock);
            const auto last = isRemoved.begin() + long(std::min(isRemoved.size(), (block + 1) * kBlock));
            removedBefore[block + 1] = size_t(std::count(first, last, true));
        }
    });
    for (size_t block = 0; block < blocks; ++block)
        removedBefore[block + 1] += removedBefore[block];
    ParallelFor(blocks, 1, [&](size_t begin, size_t end) {
        for (size_t block = begin; block < end; ++block) {
            const size_t first = block * kBlock, last = std::min(isRemoved.size(), first + kBlock);
            const T* k = kept.data() + (first - removedBefore[block]) * perElement;
            const T* r = removed.data() + removedBefore[block] * perElement;
            T* out = all.data() + first * perElement;
            for (size_t i = first; i < last; ++i) {
                const T*& in = isRemoved[i] ? r : k;
                out = std::copy(in, in + perElement, out);
                in += perElement;
            }
        }
    });
    return all;
}

// The twins of the kept faces' corners, renumbered as the kept faces are; a
// side whose other face went is on the boundary now.
inline std::vector<uint32_t> keptTwins(const std::vector<uint32_t>& twins, const std::vector<bool>& faceRemoved)
{
    constexpr uint32_t kGone = IO::kNoCornerTwin;
    std::vector<uint32_t> newFace(faceRemoved.size(), kGone), oldFace;
    oldFace.reserve(faceRemoved.size());
    for (size_t f = 0; f < faceRemoved.size(); ++f) {
        if (!faceRemoved[f]) {
            newFace[f] = uint32_t(oldFace.size());
            oldFace.push_back(uint32_t(f));
        }
    }
    std::vector<uint32_t> kept(3 * oldFace.size());
    ParallelFor(oldFace.size(), kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t j = begin; j < end; ++j) {
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t twin = twins[3 * size_t(oldFace[j]) + k];
                const uint32_t face = twin == IO::kNoCornerTwin ? kGone : newFace[twin / 3];
                kept[3 * j + k] = face == kGone ? IO::kNoCornerTwin : 3 * face + twin % 3;
            }
        }
    });
    return kept;
}

// The kept corners' vertex indices from the original's numbering to the
// kept vertices' one.
inline void renumberKept(std::vector<uint32_t>& corners, const std::vector<bool>& vertexRemoved)
{
    std::vector<uint32_t> newIndex(vertexRemoved.size(), 0);
    uint32_t next = 0;
    for (size_t v = 0; v < vertexRemoved.size(); ++v) {
        newIndex[v] = next;
        next += vertexRemoved[v] ? 0 : 1;
    }
    ParallelFor(corners.size(), 3 * kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            corners[i] = newIndex[corners[i]];
    });
}

// The reverse: kept vertices' indices back to the original's.
inline void renumberOriginal(std::vector<uint32_t>& corners, const std::vector<bool>& vertexRemoved)
{
    std::vector<uint32_t> oldIndex;
    oldIndex.reserve(vertexRemoved.size());
    for (size_t v = 0; v < vertexRemoved.size(); ++v)
        if (!vertexRemoved[v])
            oldIndex.push_back(uint32_t(v));
    ParallelFor(corners.size(), 3 * kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            corners[i] = oldIndex[corners[i]];
    });
}

// The indices of the elements that stay, in order.
inline std::vector<uint32_t> keptIndices(const std::vector<bool>& removed)
{
    std::vector<uint32_t> kept;
    kept.reserve(removed.size());
    for (size_t i = 0; i < removed.size(); ++i)
        if (!removed[i])
            kept.push_back(uint32_t(i));
    return kept;
}

} // namespace Mavix::Graphics::ElementBits
