#pragma once

#include <kvl_ui_widgets_export.h>

#include <Mavix/Graphics/IScene.h>
#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmPolyline2dNode.h>

#include <vector>

namespace Kvl::UiWidget {

// A closed outline on the screen, a filled copy of it, and a round handle at
// every vertex while end points are shown. Points are pixels x, y and depth.
// Outline, fill and handles always hold the same, current points; a redraw
// sets them all at once (setPoints), so that the fill is triangulated once.
// Scene membership and the world matrix reach the outline, the fill and every
// handle; call them on this class, not through the base.
class KVL_UI_WIDGETS_EXPORT QvmPolygonSelectionNode : public Mavix::Graphics::QvmPolyline2dNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmPolygonSelectionNode* createGraphicsNode();
    // Null, and no node made, for a null scene.
    static QvmPolygonSelectionNode* createAndAddGraphicsNode(Mavix::Graphics::IScene* scene,
                                                             Mavix::Graphics::SceneItemType type);
    static int NetObjectCount();
    static void IncreaseNetObjectCount();
    static void DecreaseNetObjectCount();

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;
    void init() override;

    bool addToScene(Mavix::Graphics::QvmScene* scene, Mavix::Graphics::SceneItemType type);
    void removeFromScene();
    void setWorldMatrix(Hwx::Objects::SharedMatrix* m);
    // The outline and every handle.
    void setColor(const Hwx::vec4<float>& color) override;
    bool insertPointAtIndex(int index, const Hwx::vec3<float>& point) override;
    bool removePointAtIndex(int index) override;
    void removeAllPoints() override;
    bool setPoints(const std::vector<Hwx::vec3<float>>& points) override;

    void setFillableColor(const Hwx::vec4<float>& color);
    Hwx::vec4<float> getFillableColor() const;
    // Shows or hides the handles there are; later points get handles only while shown.
    void showEndPoints(bool show);
    bool areEndPointsShown() const;
    size_t handleCount() const;

protected:
    QvmPolygonSelectionNode();
    ~QvmPolygonSelectionNode() override;

private:
    Mavix::Graphics::QvmCircleNode* makeHandle(const Hwx::vec3<float>& point) const;
    static void placeHandle(Mavix::Graphics::QvmCircleNode* handle, const Hwx::vec3<float>& point);
    void releaseHandles(size_t from);

    std::vector<Mavix::Graphics::QvmCircleNode*> m_handles; // one reference each
    Mavix::Graphics::QvmPolyline2dNode* m_fill = nullptr;   // one reference
    bool m_endPointsShown = true;
};

} // namespace Kvl::UiWidget
