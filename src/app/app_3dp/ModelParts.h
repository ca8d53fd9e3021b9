#pragma once

#include <Mavix/IO/ModelData.h>

#include <vector>

namespace Kvl::App3dp {

// The separate parts of a model, each printed on its own: the connected
// pieces of its surface, a piece that faces inwards (the wall of a cavity)
// kept with the smallest piece around it.
class ModelParts {
public:
    static std::vector<Mavix::IO::QvmTriMesh> Split(const Mavix::IO::QvmTriMesh& mesh);
    // Enclosed volume: positive for a surface that faces outwards.
    static double SignedVolume(const Mavix::IO::QvmTriMesh& mesh);
    // Moves the part so that its lowest point lies on the plate z = 0.
    static void DropToPlate(Mavix::IO::QvmTriMesh& mesh);
};

} // namespace Kvl::App3dp
