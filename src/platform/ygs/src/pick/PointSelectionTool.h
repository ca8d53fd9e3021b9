#pragma once

#include "pick/NodePlacement.h"
#include "tools/ToolBase.h"

#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Objects/Ray3.h>

namespace Mavix::Graphics {

class QvmSelectionManager;
class Viewport;

// The pick tool of one scene-item type (see IPointSelectionTool). With a
// viewport it follows that viewport's scene, camera and isolation; without
// one (tests, off-screen use) it picks in the scene it was given, with the
// view size and matrices set on it.
class MVX_YGS_EXPORT PointSelectionTool final : public ToolBase<IPointSelectionTool> {
public:
    PointSelectionTool(Viewport* viewport, int sceneItemType);
    PointSelectionTool(QvmScene* scene, int sceneItemType);

    void setPickProxies(bool pickProxies) override { m_pickProxies = pickProxies; }
    void setIncludeNonPickable(bool include) override { m_includeNonPickable = include; }
    Hwx::Graphics::ARenderNode* pickNode(float x, float y, Objects::Vector3<float>& hitPoint) override;
    bool pickPointAndNormal(float x, float y, Objects::Vector3<float>& point, Objects::Vector3<float>& normal,
                            bool frontFacesOnly = true, std::function<void(bool)> completion = {}) override;
    bool pickPointAndNormal(const Objects::Vector3<float>& worldPosition, Objects::Vector3<float>& point,
                            Objects::Vector3<float>& normal, bool frontFacesOnly = true,
                            std::function<void(bool)> completion = {}) override;
    void setViewSize(float width, float height) override;
    void setViewState(const Objects::Matrix4<float>& view, const Objects::Matrix4<float>& projection) override;

protected:
    int32_t doWork() override { return eOpSuccess; } // picking happens in the calls above

private:
    QvmScene* pickScene() const;
    const QvmSelectionManager* isolation() const;
    bool currentView(ViewState& view) const;
    bool viewRay(float x, float y, ViewState& view, Objects::Ray3<float>& ray) const;

    Viewport* m_viewport = nullptr;
    int m_sceneItemType = 0;
    bool m_pickProxies = true;
    bool m_includeNonPickable = false;
    bool m_hasViewSize = false;
    bool m_hasViewState = false;
    float m_width = 0.0f, m_height = 0.0f;
    Objects::Matrix4<float> m_view, m_projection;
};

} // namespace Mavix::Graphics
