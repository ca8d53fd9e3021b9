/*
 * Declares a curve node that keeps two end points as its own state and overrides buildGeometry()
 * to supply the line between them.
 */
#pragma once

#include <Mavix/Graphics/QvmCurveNode.h>

namespace Mavix::Graphics {

// A straight line between two points in local coordinates.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmLineSegmentNode : public QvmCurveNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmLineSegmentNode* createGraphicsNode();
    static QvmLineSegmentNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    void setStartPoint(const Hwx::vec3<float>& point); // the origin until set
    void setEndPoint(const Hwx::vec3<float>& point);
    Hwx::vec3<float> getStartPoint() const;
    Hwx::vec3<float> getEndPoint() const;

protected:
    // Protected like the destructor, so outside code gets a node from the static creators and
    // cannot delete it directly.
    QvmLineSegmentNode();
    ~QvmLineSegmentNode() override;
    void buildGeometry() override;

private:
    Hwx::vec3<float> m_start;
    // An untouched node therefore runs from the origin to (1, 0, 0), not a line of zero length.
    Hwx::vec3<float> m_end{1, 0, 0};
};

} // namespace Mavix::Graphics
