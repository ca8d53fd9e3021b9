#pragma once

#include <Mavix/Graphics/QvmCurveNode.h>

namespace Mavix::Graphics {

// A circle about the position in the plane square to the Z direction (its
// normal); fillable it is a disc.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmCircleNode : public QvmCurveNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmCircleNode* createGraphicsNode();
    static QvmCircleNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    void setRadius(float radius); // 1.0 until set; non-finite or negative radii are ignored
    float getRadius() const;
    void setNormal(const Hwx::vec3<float>& normal); // the Z direction
    Hwx::vec3<float> getNormal() const;

protected:
    QvmCircleNode();
    ~QvmCircleNode() override;
    void buildGeometry() override;

private:
    float m_radius = 1.0f;
};

} // namespace Mavix::Graphics
