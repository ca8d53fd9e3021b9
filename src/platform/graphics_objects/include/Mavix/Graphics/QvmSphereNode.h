/*
 * Declares a graphics node whose one piece of own state is a radius, the input to its
 * buildGeometry() override.
 */
#pragma once

#include <Mavix/Graphics/QvmGraphicsNode.h>

namespace Mavix::Graphics {

// A solid sphere about the position, 16 stacks of 32 slices.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmSphereNode : public QvmGraphicsNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmSphereNode* createGraphicsNode();
    static QvmSphereNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    void setRadius(float radius); // 1.0 until set
    float getRadius() const;

protected:
    // Protected like the destructor: code outside the class hierarchy makes nodes through the
    // static functions above.
    QvmSphereNode();
    ~QvmSphereNode() override;
    void buildGeometry() override;

private:
    float m_radius = 1.0f;
};

} // namespace Mavix::Graphics
