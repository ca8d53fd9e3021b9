#pragma once

#include <Mavix/IO/ModelData.h>

#include <vector>

namespace Kvl::App3dp {

// The separate parts of a model, each printed on its own: the connected
// pieces of its surface, those whose boxes meet (a cavity's wall and its
// part, shells through each other) kept together as one body.
class ModelParts {
public:
    static std::vector<Mavix::IO::QvmTriMesh> Split(const Mavix::IO::QvmTriMesh& mesh);
    // Enclosed volume: positive for a surface that faces outwards.
    static double SignedVolume(const Mavix::IO::QvmTriMesh& mesh);
    // Moves the part so that its lowest point lies on the plate z = 0.
    static void DropToPlate(Mavix::IO::QvmTriMesh& mesh);
};

} // namespace Kvl::App3dp
