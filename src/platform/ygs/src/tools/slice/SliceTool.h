#pragma once

#include "tools/ToolBase.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/ISliceTool.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace Hwx::Graphics {
class ARenderNode;
}

namespace Mavix::Graphics {

class QvmSelectionManager;
class QvmSelectionSet;

// Cuts the scene's main model by the plane set last (a copy taken when it is
// set, so a run never reads a plane that is being moved): the selected faces
// of the set it runs on, or the whole model without a selection. The cut
// replaces the model's geometry and is recorded in the scene's undo history;
// a plane that misses what is cut, or one that would leave nothing, is
// refused with the mesh as it was.
//
// Shown as a preview (main thread only), the tool draws what the cut would
// take away, tinted, and the line along which the plane crosses the model,
// for the faces given to setPreviewFaces, else for the selection of
// `selection` at that moment (the whole model without one); the preview
// follows the plane and goes when hidden or deleted.
class MVX_YGS_EXPORT SliceTool final : public ToolBase<ISliceTool> {
public:
    explicit SliceTool(QvmScene* scene, QvmSelectionManager* selection = nullptr);
    ~SliceTool() override;

    void setSlicePlane(const SlicePlane& plane) override;
    SlicePlane slicePlane() const override;
    void setShowPreview(bool show) override;
    bool showsPreview() const override;
    void setPreviewFaces(QvmSelectionSet* faces) override;
    void setFillMode(const int32_t& mode) override;
    // Builds the preview anew, as after a change of the selection.
    void refreshPreview();

    // The preview's nodes in the scene (null while none is shown), for tests.
    Hwx::Graphics::ARenderNode* removedPartNode() const { return m_removedNode.get(); }
    Hwx::Graphics::ARenderNode* cutLineNode() const { return m_cutNode.get(); }

protected:
    int32_t onStart() override;
    int32_t doWork() override;

private:
    void dropPreview();

    QvmSelectionManager* m_selection;
    Hwx::Objects::AutoPtr<QvmSelectionSet> m_previewFaces;
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> m_removedNode;
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> m_cutNode;
    mutable std::mutex m_mutex;
    SlicePlane m_plane;
    std::atomic<int32_t> m_fill{eSliceFillNone};
    std::atomic<bool> m_show{false};
};

} // namespace Mavix::Graphics
