#pragma once

#include <Mavix/Graphics/QvmPolylineNode.h>

namespace Mavix::Graphics {

// A polyline on the screen: points are (pixel x, pixel y, depth 0..1), pixels
// from the view's top-left corner. The frame does not move it.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmPolyline2dNode : public QvmPolylineNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmPolyline2dNode* createGraphicsNode();
    static QvmPolyline2dNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

protected:
    QvmPolyline2dNode();
    ~QvmPolyline2dNode() override;
    bool screenSpace() const override;
};

} // namespace Mavix::Graphics
