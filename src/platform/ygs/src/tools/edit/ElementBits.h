#pragma once

#include "pick/Parallel.h"

#include <Mavix/IO/FaceArrays.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// The arrays of a mesh split by one bit per element (removed or kept) and
// merged back in the original order, shared by the undo steps that remove
// faces. The passes run in blocks on all cores; `removedBefore` (setBefore
// of the bits) says where each block's elements start among their kind.
namespace Mavix::Graphics::ElementBits {

inline constexpr size_t kFacesPerTask = 1 << 15;
inline constexpr size_t kBlock = 1 << 16; // elements per block of the block-wise passes

inline size_t blockCount(size_t elements)
{
    return (elements + kBlock - 1) / kBlock;
}

// Per block of kBlock elements how many before it are set in `bits`, and the
// total after the last block.
inline std::vector<size_t> setBefore(const std::vector<bool>& bits)
{
    const size_t blocks = blockCount(bits.size());
    std::vector<size_t> before(blocks + 1, 0);
    ParallelFor(blocks, 1, [&](size_t begin, size_t end) {
        for (size_t block = begin; block < end; ++block) {
            const auto first = bits.begin() + long(block * kBlock);
            const auto last = bits.begin() + long(std::min(bits.size(), (block + 1) * kBlock));
            before[block + 1] = size_t(std::count(first, last, true));
        }
    });
    for (size_t block = 0; block < blocks; ++block)
        before[block + 1] += before[block];
    return before;
}

// Sized exactly up front: a vector sized for everything and shrunk after
// would touch, and then copy, pages of a large mesh twice.
template<class T>
void keepWhere(const std::vector<T>& from, const std::vector<bool>& removed, const std::vector<size_t>& removedBefore,
               size_t perElement, std::vector<T>& kept, std::vector<T>* dropped = nullptr)
{
    if (from.empty())
        return;
    const size_t removedCount = removedBefore.back();
    kept.resize((removed.size() - removedCount) * perElement);
    if (dropped != nullptr)
        dropped->resize(removedCount * perElement);
    ParallelFor(blockCount(removed.size()), 1, [&](size_t begin, size_t end) {
        for (size_t block = begin; block < end; ++block) {
            const size_t first = block * kBlock, last = std::min(removed.size(), first + kBlock);
            T* keep = kept.data() + (first - removedBefore[block]) * perElement;
            T* drop = dropped != nullptr ? dropped->data() + removedBefore[block] * perElement : nullptr;
            const T* in = from.data() + first * perElement;
            for (size_t i = first; i < last; ++i, in += perElement) {
                if (!removed[i]) {
                    keep = std::copy(in, in + perElement, keep);
                } else if (drop != nullptr) {
                    drop = std::copy(in, in + perElement, drop);
                }
            }
        }
    });
}

// Interleaves kept and removed elements back into the original order.
template<class T>
std::vector<T> merge(const std::vector<T>& kept, const std::vector<T>& removed, const std::vector<bool>& isRemoved,
                     const std::vector<size_t>& removedBefore, size_t perElement)
{
    std::vector<T> all;
    if (kept.empty() && removed.empty())
        return all;
    all.resize(kept.size() + removed.size());
    ParallelFor(blockCount(isRemoved.size()), 1, [&](size_t begin, size_t end) {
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

// The kept vertices and faces of `arrays` into `kept`, and the removed ones
// into `removed` when given.
inline void keepAllWhere(const IO::FaceArrays& arrays, const std::vector<bool>& vertexRemoved,
                         const std::vector<size_t>& verticesBefore, const std::vector<bool>& faceRemoved,
                         const std::vector<size_t>& facesBefore, IO::FaceArrays& kept,
                         IO::FaceArrays* removed = nullptr)
{
    keepWhere(arrays.positions, vertexRemoved, verticesBefore, 1, kept.positions,
              removed != nullptr ? &removed->positions : nullptr);
    keepWhere(arrays.normals, vertexRemoved, verticesBefore, 1, kept.normals,
              removed != nullptr ? &removed->normals : nullptr);
    keepWhere(arrays.colors, vertexRemoved, verticesBefore, 1, kept.colors,
              removed != nullptr ? &removed->colors : nullptr);
    keepWhere(arrays.corners, faceRemoved, facesBefore, 3, kept.corners,
              removed != nullptr ? &removed->corners : nullptr);
    keepWhere(arrays.uvs, faceRemoved, facesBefore, 3, kept.uvs, removed != nullptr ? &removed->uvs : nullptr);
    keepWhere(arrays.textures, faceRemoved, facesBefore, 1, kept.textures,
              removed != nullptr ? &removed->textures : nullptr);
}

// The reverse: kept and removed vertices and faces in the original order.
inline IO::FaceArrays mergeAll(const IO::FaceArrays& kept, const IO::FaceArrays& removed,
                               const std::vector<bool>& vertexRemoved, const std::vector<size_t>& verticesBefore,
                               const std::vector<bool>& faceRemoved, const std::vector<size_t>& facesBefore)
{
    IO::FaceArrays all;
    all.positions = merge(kept.positions, removed.positions, vertexRemoved, verticesBefore, 1);
    all.normals = merge(kept.normals, removed.normals, vertexRemoved, verticesBefore, 1);
    all.colors = merge(kept.colors, removed.colors, vertexRemoved, verticesBefore, 1);
    all.corners = merge(kept.corners, removed.corners, faceRemoved, facesBefore, 3);
    all.uvs = merge(kept.uvs, removed.uvs, faceRemoved, facesBefore, 3);
    all.textures = merge(kept.textures, removed.textures, faceRemoved, facesBefore, 1);
    return all;
}

// The indices of the elements whose bit is `wanted`, in order.
inline std::vector<uint32_t> indicesWhere(const std::vector<bool>& bits, const std::vector<size_t>& setBefore,
                                          bool wanted)
{
    std::vector<uint32_t> indices(wanted ? setBefore.back() : bits.size() - setBefore.back());
    ParallelFor(blockCount(bits.size()), 1, [&](size_t begin, size_t end) {
        for (size_t block = begin; block < end; ++block) {
            const size_t first = block * kBlock, last = std::min(bits.size(), first + kBlock);
            uint32_t* out = indices.data() + (wanted ? setBefore[block] : first - setBefore[block]);
            for (size_t i = first; i < last; ++i)
                if (bits[i] == wanted)
                    *out++ = uint32_t(i);
        }
    });
    return indices;
}

// Per element of the original its index among the kept ones (or among the
// removed ones when `ofRemoved`), or IO::kNoCornerTwin where it is of the
// other kind.
inline std::vector<uint32_t> keptIndexOf(const std::vector<bool>& removed, const std::vector<size_t>& removedBefore,
                                         bool ofRemoved = false)
{
    std::vector<uint32_t> index(removed.size());
    ParallelFor(blockCount(removed.size()), 1, [&](size_t begin, size_t end) {
        for (size_t block = begin; block < end; ++block) {
            const size_t first = block * kBlock, last = std::min(removed.size(), first + kBlock);
            uint32_t next = uint32_t(ofRemoved ? removedBefore[block] : first - removedBefore[block]);
            for (size_t i = first; i < last; ++i)
                index[i] = removed[i] == ofRemoved ? next++ : IO::kNoCornerTwin;
        }
    });
    return index;
}

// The twins of the kept faces' corners, renumbered as the kept faces are; a
// side whose other face went is on the boundary now.
inline std::vector<uint32_t> keptTwins(const std::vector<uint32_t>& twins, const std::vector<bool>& faceRemoved,
                                       const std::vector<size_t>& removedBefore)
{
    constexpr uint32_t kNoTwin = IO::kNoCornerTwin;
    const std::vector<uint32_t> newFace = keptIndexOf(faceRemoved, removedBefore);
    const std::vector<uint32_t> oldFace = indicesWhere(faceRemoved, removedBefore, false);
    std::vector<uint32_t> kept(3 * oldFace.size());
    ParallelFor(oldFace.size(), kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t j = begin; j < end; ++j) {
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t twin = twins[3 * size_t(oldFace[j]) + k];
                const uint32_t face = twin == kNoTwin ? kNoTwin : newFace[twin / 3];
                kept[3 * j + k] = face == kNoTwin ? kNoTwin : 3 * face + twin % 3;
            }
        }
    });
    return kept;
}

// The kept corners' vertex indices from the original's numbering to the
// kept vertices' one.
inline void renumberKept(std::vector<uint32_t>& corners, const std::vector<bool>& vertexRemoved,
                         const std::vector<size_t>& removedBefore)
{
    const std::vector<uint32_t> newIndex = keptIndexOf(vertexRemoved, removedBefore);
    ParallelFor(corners.size(), 3 * kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            corners[i] = newIndex[corners[i]];
    });
}

// The reverse: kept vertices' indices back to the original's.
inline void renumberOriginal(std::vector<uint32_t>& corners, const std::vector<bool>& vertexRemoved,
                             const std::vector<size_t>& removedBefore)
{
    const std::vector<uint32_t> oldIndex = indicesWhere(vertexRemoved, removedBefore, false);
    ParallelFor(corners.size(), 3 * kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            corners[i] = oldIndex[corners[i]];
    });
}

} // namespace Mavix::Graphics::ElementBits
