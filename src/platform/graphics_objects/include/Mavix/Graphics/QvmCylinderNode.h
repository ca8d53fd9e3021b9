/*
 * Declares a scene node whose shape is held as a radius and a height and turned into geometry by
 * its buildGeometry override.
 */
#pragma once

#include <Mavix/Graphics/QvmGraphicsNode.h>

namespace Mavix::Graphics {

// A solid, capped cylinder from the position along +Z.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmCylinderNode : public QvmGraphicsNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmCylinderNode* createGraphicsNode();
    static QvmCylinderNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    void setRadius(float radius); // 0.5 until set
    void setHeight(float height); // 1.0 until set
    float getRadius() const;
    float getHeight() const;

protected:
    // Protected along with the destructor, so outside code gets nodes from the factories and
    // cannot put one on the stack or delete it directly.
    QvmCylinderNode();
    ~QvmCylinderNode() override;
    void buildGeometry() override;

private:
    float m_radius = 0.5f;
    float m_height = 1.0f;
};

} // namespace Mavix::Graphics
