#pragma once

#include <hwx_objects_export.h>

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/AutoPtr.h>

namespace Hwx::Graphics {

// The render node of a mesh model; implemented by the graphics system's model
// together with the model interface, so one casts to the other.
class HWX_OBJECTS_EXPORT QVMRenderNode : public ARenderNode {
public:
    virtual Objects::ADevMatrix modelMatrix() const = 0; // same as worldMatrix()
    virtual vec3<float> pivot() const = 0;               // world point the transform tool turns about
    virtual Objects::SBox3 modelBounds() const = 0;      // world bounds of the mesh
    // Shares the geometry; own world matrix, scene membership and survey points.
    virtual Objects::AutoPtr<QVMRenderNode> shallowCopy() const = 0;

protected:
    ~QVMRenderNode() override;
};

} // namespace Hwx::Graphics
