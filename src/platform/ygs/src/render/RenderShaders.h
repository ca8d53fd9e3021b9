#pragma once

#include <string>

// GLSL 3.30 core bodies; the compiler prepends the #version line and the
// variant's #defines.
namespace Mavix::Graphics::RenderShaders {

// Vertex attribute locations shared by every program and vertex array.
enum EAttribute : int { eAttribPosition = 0, eAttribNormal = 1, eAttribColor = 2, eAttribUV = 3, eAttribOcclusion = 4 };

// How the model fragment shader colours a fragment (uniform uShade).
enum EModelShade : int {
    eShadeMaterial = 0,    // lit solid material
    eShadeVertexColor = 1, // lit vertex colours
    eShadeTexture = 2,     // lit texture
    eShadeXRay = 3,        // additive fresnel, no depth test
    eShadePoints = 4,      // unlit points
    eShadeClipBorder = 5,  // only the band along the clipping plane, unlit
    eShadeHighlight = 6    // lit highlight colour with its alpha
};

// What a model program variant reads and passes on.
enum EModelFeature : unsigned {
    eFeatureSmooth = 1,      // the mesh's own normals; else flat normals from derivatives
    eFeatureVertexColor = 2, // eShadeVertexColor
    eFeatureTexture = 4,     // eShadeTexture
    eFeatureOcclusion = 8,   // per-vertex ambient occlusion
    eFeatureClip = 16,       // the see-through plane, and eShadeClipBorder
    eFeatureWireframe = 32   // with the geometry shader
};
std::string ModelDefines(unsigned features);

// Models: lit surfaces, optional clip plane; the wireframe variant adds a
// geometry shader that hands barycentric coordinates to the fragment shader.
extern const char* const kModelVertex;
extern const char* const kModelWireGeometry;
extern const char* const kModelFragment;

// Scene-graph nodes: one matrix straight to clip space, per-vertex or node
// colour, optional lighting and RGBA texture.
extern const char* const kNodeVertex;
extern const char* const kNodeFragment;

// The background: a full-view triangle without vertex buffers; the gradient
// or image is placed by the whole image's pixel coordinates, so tiles agree.
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;

} // namespace Mavix::Graphics::RenderShaders
