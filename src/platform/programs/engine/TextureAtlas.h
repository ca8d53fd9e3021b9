#pragma once

#include <Mavix/IO/ModelData.h>

#include <QString>

#include <vector>

namespace Kvl::Engine {

// A texture atlas laid over a mesh: charts of edge-connected faces that face
// the same of the six axis directions, large ones cut into pieces that pack
// well, each projected along its mean normal (so that no face of a chart
// folds over), turned to its narrowest box and packed by shape into the image;
// a chart that finds no room left is cut in two, so that its pieces fill the
// gaps the curved borders of the others leave.
struct TextureAtlas {
    int width = 0, height = 0;
    int chartCount = 0;
    std::vector<int> faceChart;            // per face
    std::vector<OpenMesh::Vec2f> cornerUV; // per halfedge of a face, in pixels: x right, y down
};

// Upper bounds of an atlas edge and of the charts it may hold.
constexpr int kMaxAtlasEdge = 8192;
constexpr int kAtlasGutter = 2; // pixels kept free around every chart

// False with a reason when the mesh has no faces or its charts do not fit the
// atlas even at one pixel each. `borderPasses` rounds of smoothing of the
// borders between charts: a face joins the chart most of its neighbours are
// in while it still faces that chart's direction.
bool BuildTextureAtlas(const Mavix::IO::QvmTriMesh& mesh, int width, int height, TextureAtlas& out, QString& error,
                       int borderPasses = 2);
// The share of the atlas's texels its faces cover.
double AtlasFill(const Mavix::IO::QvmTriMesh& mesh, const TextureAtlas& atlas);
// The atlas's coordinates as the mesh's texture coordinates (v up) and texture 0
// as every face's texture.
void StoreAtlasCoordinates(const TextureAtlas& atlas, Mavix::IO::ModelData& model);
// Charts read back from a mesh with one texture coordinate per vertex: its
// vertex-connected components; the coordinates become pixels of a
// width × height image.
TextureAtlas AtlasFromCoordinates(const Mavix::IO::QvmTriMesh& mesh, int width, int height);

} // namespace Kvl::Engine
