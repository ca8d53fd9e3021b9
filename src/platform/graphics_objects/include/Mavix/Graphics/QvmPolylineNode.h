#pragma once

#include <Mavix/Graphics/QvmCurveNode.h>

#include <vector>

namespace Mavix::Graphics {

// A polyline through its points in local coordinates; closed it is a loop,
// and closed and fillable it is filled by ear clipping in its best-fit plane.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmPolylineNode : public QvmCurveNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmPolylineNode* createGraphicsNode();
    static QvmPolylineNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    void setClosed(bool closed);
    bool isClosed() const;
    void addPoint(const Hwx::vec3<float>& point); // non-finite points are ignored
    // False outside 0 ... count (insert) or 0 ... count - 1 (remove).
    virtual bool insertPointAtIndex(int index, const Hwx::vec3<float>& point);
    virtual bool removePointAtIndex(int index);
    virtual void removeAllPoints();
    // Replaces every point at once: one rebuild (and one triangulation of a
    // fill) however many points. Non-finite points are left out; false then.
    virtual bool setPoints(const std::vector<Hwx::vec3<float>>& points);
    const std::vector<Hwx::vec3<float>>& getMathModel() const;

protected:
    QvmPolylineNode();
    ~QvmPolylineNode() override;
    void buildGeometry() override;
    virtual bool screenSpace() const;

private:
    std::vector<Hwx::vec3<float>> m_points;
    bool m_closed = false;
};

} // namespace Mavix::Graphics
