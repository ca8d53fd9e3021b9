#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <string>

namespace Mavix::Graphics::MapBake {

// Gives the target a new texture atlas of the size, two faces to a square
// cell with a gutter round each, and bakes into it the colour of the source
// surface nearest to each texel: the source's texture, else its vertex
// colours, else grey. Target and source share their coordinates (a decimated
// copy and its original). False, with the reason, when the target has no
// faces, the source no surface, or the cells would be too small to hold a
// face at that size.
bool BakeDiffuseMap(IO::ModelData& target, const IO::ModelData& source, int width, int height, std::string& problem);

// The smallest cell edge, in texels, that the atlas gives two faces.
constexpr int kMinimumCellTexels = 8;

} // namespace Mavix::Graphics::MapBake
