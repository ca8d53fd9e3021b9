/*
 * Does set algebra on face lists and prunes maps of them. The merges walk both inputs in step, so
 * these must be ascending and free of duplicates; Normalized brings a raw list into that form, and
 * the results keep it.
 */
#include "selection/FaceSets.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace Mavix::Graphics::FaceSets {

FaceList Normalized(FaceList faces)
{
    // std::unique removes only adjacent repeats, so the sort must come first: {5, 2, 5} becomes
    // {2, 5, 5}, then {2, 5}.
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

FaceList Union(const FaceList& a, const FaceList& b)
{
    FaceList out;
    out.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

FaceList Difference(const FaceList& a, const FaceList& b)
{
    FaceList out;
    out.reserve(a.size());
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

FaceList SymmetricDifference(const FaceList& a, const FaceList& b)
{
    FaceList out;
    out.reserve(a.size() + b.size());
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

FaceList Intersection(const FaceList& a, const FaceList& b)
{
    FaceList out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

FaceList Below(const FaceList& faces, uint32_t faceCount)
{
    // The bound is exclusive: {1, 4, 7} below 4 gives {1}.
    return FaceList(faces.begin(), std::lower_bound(faces.begin(), faces.end(), faceCount));
}

FaceList Range(uint32_t faceCount)
{
    FaceList out(faceCount);
    std::iota(out.begin(), out.end(), 0u);
    return out;
}

void DropEmpty(FaceMap& map)
{
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.empty() ? map.erase(it) : std::next(it);
}

} // namespace Mavix::Graphics::FaceSets
