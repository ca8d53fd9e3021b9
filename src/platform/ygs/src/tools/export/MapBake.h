#pragma once

#include <Mavix/IO/ModelData.h>

#include <QImage>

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

// Maps baked beside the diffuse one, in the same atlas: the source's surface
// normal in model coordinates (RGB = normal x 0.5 + 0.5), and the distance from
// the target's face to the source surface along the face's normal (grey 128
// for none, 255 for +range, 0 for -range).
struct ExtraMaps {
    bool normal = false;
    bool displacement = false;
    QImage normalMap;
    QImage displacementMap;
    float displacementRange = 0; // model units
};

// The diffuse map as above, and the extra maps asked for.
bool BakeMaps(IO::ModelData& target, const IO::ModelData& source, int width, int height, ExtraMaps& extra,
              std::string& problem);

// The smallest cell edge, in texels, that the atlas gives two faces.
constexpr int kMinimumCellTexels = 8;

} // namespace Mavix::Graphics::MapBake
