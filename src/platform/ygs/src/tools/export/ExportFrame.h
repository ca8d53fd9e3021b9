#pragma once

#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/Matrix4.h>

namespace Mavix::Graphics {

// The coordinate frames an export can be written in, and the baking of one
// into a model's geometry.
namespace ExportFrame {

// World to UCS for a model on its own, by the scene's rule: x = up x front,
// y = -front, z = up, origin at the centre of the model's world bounds.
Objects::Matrix4<double> worldToUCS(const IO::ModelData& data);

// Model to the export frame: the model transform, followed for the UCS
// (coordSysType 1) by worldToUCS. Any other type is world.
Objects::Matrix4<double> modelToTarget(const IO::ModelData& data, int coordSysType,
                                       const Objects::Matrix4<double>& worldToUcs);

// Whether the matrix moves nothing: exactly the identity.
bool isIdentity(const Objects::Matrix4<double>& matrix);

// Applies the matrix to points, normals and survey points and leaves the
// transform at identity. In the UCS frame the UCS vectors become the axes;
// in the world frame they stay (they are world directions).
void bake(IO::ModelData& data, const Objects::Matrix4<double>& modelToTarget, bool targetIsUCS);

} // namespace ExportFrame
} // namespace Mavix::Graphics
