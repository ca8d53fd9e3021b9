#pragma once

#include "model/InteractiveEdit.h"
#include "tools/ToolBase.h"
#include "tools/sculpt/SculptPreview.h"
#include "tools/sculpt/SculptStroke.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/IBrushOperationTool.h>

#include <memory>

namespace Hwx::Graphics {
class ARenderNode;
class QVMRenderNode;
} // namespace Hwx::Graphics

namespace Mavix::Graphics {

class IPointSelectionTool;
class QvmModel;

// The sculpt brush on the viewport's main model: each step picks the surface
// under the pointer and applies a dab there (see SculptStroke), and the model
// shows the pending strokes at once. From a stroke's begin to its end the
// work derived per mesh version (ray scene, occlusion, proxy) waits, and the
// stroke's picks use the surface as the stroke found it (InteractiveEdit).
// Commit records the strokes as one undo step that keeps the moved vertices
// only; discard puts the model back.
class MVX_YGS_EXPORT SculptTool final : public ToolBase<IBrushOperationTool>, public IBrushOperationToolUV {
public:
    explicit SculptTool(Viewport* viewport);
    ~SculptTool() override;

    void activate() override;
    void deactivate() override;
    void strokeBegin(float x, float y) override;
    void applyBrush(float x, float y) override;
    void strokeEnd(float x, float y) override;
    void hover(float x, float y) override;
    float brushSize() const override { return m_size; }
    void setBrushSize(float size) override;
    float strength() const override { return m_strength; }
    void setStrength(float strength) override;
    void setPush(bool push) override { m_push = push; }
    bool hasPendingStrokes() const override { return m_stroke != nullptr && m_stroke->movedCount() > 0; }
    bool commitStrokes() override;
    void discardStrokes() override;

    void setBrushTip(int32_t tip) override { m_tip = tip; }
    void setBrushType(int32_t type) override { m_kind = type == 1 ? EBrushKind::Smooth : EBrushKind::Sculpt; }
    void setIterations(int32_t iterations) override { m_iterations = iterations; }

    // The dab the settings make at a world point with its normal; false when
    // there is no model.
    bool dabAt(const OpenMesh::Vec3f& worldPoint, const OpenMesh::Vec3f& worldNormal);
    // The brush's footprint on the surface under the pointer, a loop of the
    // brush's radius about the last hovered point in its tangent plane, in
    // the brush cursor's colour and width of the graphics settings; null while
    // the pointer is off the model.
    const Hwx::Graphics::ARenderNode* footprint() const { return m_footprint.get(); }

protected:
    int32_t doWork() override;

private:
    QvmModel* model();
    bool begin();
    void showFootprint();
    void hideFootprint();

    Viewport* m_viewport;
    IPointSelectionTool* m_pick = nullptr;
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> m_node;
    std::shared_ptr<IO::ModelData> m_original; // the geometry before the pending strokes
    std::unique_ptr<SculptStroke> m_stroke;
    std::unique_ptr<InteractiveEdit> m_interactive; // while a stroke is under way
    SculptPreview m_preview;
    float m_modelSize = 0.0f;
    float m_size = 2.55f;
    float m_strength = 1.4f;
    bool m_push = false;
    int32_t m_tip = 5;
    int32_t m_iterations = 1;
    EBrushKind m_kind = EBrushKind::Sculpt;
    bool m_hovered = false;
    Objects::Vector3<float> m_hoverPoint; // world
    Objects::Vector3<float> m_hoverNormal;
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> m_footprint; // in the scene while shown
};

} // namespace Mavix::Graphics
