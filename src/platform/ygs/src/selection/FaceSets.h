#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace Hwx::Graphics {
class ARenderNode;
}

namespace Mavix::Graphics::FaceSets {

// Sorted, unique face indices per model.
using FaceList = std::vector<uint32_t>;
using FaceMap = std::map<const Hwx::Graphics::ARenderNode*, FaceList>;

FaceList Normalized(FaceList faces); // sorted and unique
FaceList Union(const FaceList& a, const FaceList& b);
FaceList Difference(const FaceList& a, const FaceList& b);
FaceList SymmetricDifference(const FaceList& a, const FaceList& b);
FaceList Intersection(const FaceList& a, const FaceList& b);
FaceList Below(const FaceList& faces, uint32_t faceCount); // the indices < faceCount
FaceList Range(uint32_t faceCount);                        // 0 .. faceCount - 1

void DropEmpty(FaceMap& map);

} // namespace Mavix::Graphics::FaceSets
