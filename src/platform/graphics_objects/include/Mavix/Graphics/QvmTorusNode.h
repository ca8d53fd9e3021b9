#pragma once

#include <Mavix/Graphics/QvmGraphicsNode.h>

namespace Mavix::Graphics {

// A torus about the position, its ring in the local XY plane.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmTorusNode : public QvmGraphicsNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmTorusNode* createGraphicsNode();
    static QvmTorusNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    void setMajorRadius(float radius); // ring, 1.0 until set
    void setMinorRadius(float radius); // tube, 0.1 until set
    float getMajorRadius() const;
    float getMinorRadius() const;

protected:
    QvmTorusNode();
    ~QvmTorusNode() override;
    void buildGeometry() override;

private:
    float m_major = 1.0f;
    float m_minor = 0.1f;
};

} // namespace Mavix::Graphics
