#pragma once

#include "selection/ScreenSelection.h"
#include "tools/ToolBase.h"

#include <Mavix/Graphics/IPolygonSelectionTool.h>
#include <Mavix/Graphics/ISuspendResumeTool.h>
#include <Mavix/Graphics/IWindowSelectionTool.h>
#include <Mavix/Graphics/IWrapAroundFaceSelectionTool.h>
#include <Mavix/Objects/Ray3.h>

#include <memory>
#include <vector>

namespace Mavix::Graphics {

class Viewport;

// What a selection needs of the viewport at one moment: the main model's
// geometry, how it is seen and which of its faces isolation still shows.
struct SelectionContext {
    std::shared_ptr<const ScreenSelection::FaceGeometry> geometry;
    ScreenSelection::ModelView modelView;
    bool isolated = false;
    std::vector<uint32_t> shown; // while isolated
    const std::vector<uint32_t>* shownFaces() const { return isolated ? &shown : nullptr; }
};

// The part every view selection tool shares: the viewport, the mode, the
// visible-only switch, the colour, the last result and the face geometry,
// kept while the mesh does not change. Main thread.
class ViewSelectionState {
public:
    explicit ViewSelectionState(Viewport* viewport) : m_viewport(viewport) {}

    // False without a viewport, a main model or a usable camera.
    bool capture(SelectionContext& context);
    // The world ray through a view pixel; false for an empty view.
    bool rayAt(float x, float y, Objects::Ray3<float>& ray) const;

    Viewport* viewport() const { return m_viewport; }

    ESelectionMode mode = eSelectionReplace;
    bool visibleOnly = true;
    bool suspended = false;
    Objects::Color4 color{0.0f, 0.64f, 1.0f, 0.3f};
    std::vector<uint32_t> faces;

private:
    Viewport* m_viewport = nullptr;
    std::shared_ptr<const ScreenSelection::FaceGeometry> m_geometry;
};

template<class Interface>
class ViewSelectionTool : public ToolBase<Interface>, public ISuspendResumeTool {
public:
    void setSelectionMode(ESelectionMode mode) override { m_state.mode = mode; }
    ESelectionMode selectionMode() const override { return m_state.mode; }
    void setSelectionType(bool visibleOnly) override { m_state.visibleOnly = visibleOnly; }
    void paintAt(float, float) override {}
    bool hoverAt(float x, float y) override;
    void setSelectionColor(const Objects::Color4& color) override { m_state.color = color; }
    const std::vector<uint32_t>& selectedFaces() const override { return m_state.faces; }
    void suspend() override { m_state.suspended = true; }
    void resume() override { m_state.suspended = false; }

protected:
    ViewSelectionTool(EQvmToolKind kind, Viewport* viewport) : ToolBase<Interface>(kind, nullptr), m_state(viewport) {}
    int32_t doWork() override { return eOpSuccess; } // selecting happens in the calls

    ViewSelectionState m_state;
};

class WindowSelectionTool final : public ViewSelectionTool<IWindowSelectionTool> {
public:
    explicit WindowSelectionTool(Viewport* viewport);
    void selectInsideWindow(const Objects::Vector2<float>& from, const Objects::Vector2<float>& to) override;
};

class PolygonSelectionTool final : public ViewSelectionTool<IPolygonSelectionTool> {
public:
    explicit PolygonSelectionTool(Viewport* viewport);
    void selectInsidePolygon(const Objects::Point2fList& polygon) override;
};

class BrushSelectionTool final : public ViewSelectionTool<IWrapAroundFaceSelectionTool> {
public:
    explicit BrushSelectionTool(Viewport* viewport);

    void paintAt(float x, float y) override;
    bool hoverAt(float x, float y) override;
    void setBrushSize(float size) override;
    float brushSize() const override { return m_size; }
    void setBrushType(EQvmBrushType type) override { m_type = type; }
    EQvmBrushType brushType() const override { return m_type; }
    void adjustCreaseThreshold(float delta) override;
    float creaseThreshold() const override { return m_crease; }
    bool lastHit(Objects::Vector3<float>& point, Objects::Vector3<float>& normal) const override;

protected:
    int32_t onStart() override; // prepares the geometry, so that the first dab is quick

private:
    // The surface under the pixel: the face hit and the world point and normal.
    bool hit(float x, float y, uint32_t& face);

    float m_size = 10.0f;
    EQvmBrushType m_type = eBrushFaces;
    float m_crease = -1.0f; // every angle
    bool m_hasHit = false;
    Objects::Vector3<float> m_hitPoint, m_hitNormal;
};

} // namespace Mavix::Graphics
