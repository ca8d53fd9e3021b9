#pragma once

#include <kvl_app_edit_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <Mavix/Graphics/ISliceTool.h>
#include <Mavix/Graphics/SceneModifiedProtocol.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>
#include <app_edit/commands/EditFlyoutCommand.h>

#include <QMouseEvent>
#include <QPointer>

#include <atomic>
#include <memory>

class QAction;

namespace Mavix::Graphics {
class QvmCircleNode;
class QvmSelectionSet;
} // namespace Mavix::Graphics

namespace Kvl::UiWidget {
class DirectionalTranslateRotateWidget;
class DirectionalTranslateFreeRotateWidget;
} // namespace Kvl::UiWidget

namespace Kvl::AppEdit {

class SliceFlyout;

// "Slice" of the mesh tools: a translucent disc through the model with a
// manipulator on it (axis-aligned or free) shows the cutting plane; the
// frame's apply button cuts the model along it, closing the cut ("Fill") or
// leaving it open ("No fill"). What lies on the side the plane's normal
// points to goes: of the faces selected when the panel opened ("Selection",
// chosen when there were any; opening clears the selection, which the panel
// keeps as its scope) or of the whole model ("Whole model"); the preview
// shows that part tinted and the line of the cut, and follows the plane and
// the scope. A face selected while the panel is open becomes the scope. "Flip" turns the plane
// round. The plane, the fill choice and the selection are taken on the main
// thread when the cut starts, and the worker never touches the disc, the
// manipulators or the preview. A cut is undone by Undo; success closes the
// panel once the run has ended, a failure says so and keeps it open.
class KVL_APP_EDIT_EXPORT SliceCommand : public EditFlyoutCommand,
                                         public Mavix::Graphics::SceneModifiedProtocol,
                                         public Mavix::Graphics::SelectionIsolationProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SliceCommand(EditableMeshVC* controller);
    ~SliceCommand() override;

    SliceFlyout* panel() const;
    QAction* flipAction() const;
    // The plane of the disc now; all zero without a disc.
    virtual Mavix::Graphics::SlicePlane getSlicePlane() const;
    bool fillChosen() const { return m_fill; }
    Mavix::Graphics::QvmCircleNode* planeDisc() const;
    Kvl::UiWidget::DirectionalTranslateRotateWidget* axisAlignedManipulator() const;
    Kvl::UiWidget::DirectionalTranslateFreeRotateWidget* freeManipulator() const;
    Mavix::Graphics::ISliceTool* previewTool() const { return m_preview; }
    // The faces a cut would take its part of now; null: the whole model.
    Mavix::Graphics::QvmSelectionSet* scope() const;

    // The preview follows the selection and the mesh while the panel is open.
    void selectionModified(Mavix::Graphics::QvmSelectionManager* manager, bool hasSelection) override;
    void modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode* model) override;

public slots:
    bool onExecute(bool checked = false) override;
    bool onExecuteAsync(bool checked) override;
    void OnGimbalAxisRotate(float radians, Hwx::Objects::XLine<float> axis);
    void OnWidgetTranslate(Hwx::float3 translation);
    void OnWidgetSelect(QMouseEvent event);
    void ResetWidgets(QMouseEvent event);
    void onAxisAlignedTransform(bool checked);
    void onReset() override;
    void on_fill_button_clicked(bool checked);
    void on_nofill_button_clicked(bool checked);
    void on_selection_button_clicked(bool checked);
    void on_whole_model_button_clicked(bool checked);
    void onFlipSlicePlaneNormal();
    void onFlipTriggered(bool checked);

protected:
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    void onSafeBegin() override;
    void onSafeFinalize() override;
    void onRunEnded() override;

private:
    SliceCommand(QAction* flip, EditableMeshVC* controller);
    SliceCommand(QAction* flip, SliceFlyout* panel, EditableMeshVC* controller);
    void place();
    float planeSize() const;
    void recentre();
    void updatePreview(bool show);
    void resetPlane();
    void dropManipulators();
    void connectManipulator(bool axisAligned, bool connectIt);
    void takeScope();
    void dropScope();
    uint64_t mainModelFaces() const;

    bool m_flipIconFirst = true;
    bool m_fill = true;
    QAction* m_flip = nullptr;
    QPointer<SliceFlyout> m_panel;
    Mavix::Graphics::ISliceTool* m_preview = nullptr;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmCircleNode> m_disc;
    Kvl::UiWidget::DirectionalTranslateRotateWidget* m_axisAligned = nullptr;
    Kvl::UiWidget::DirectionalTranslateFreeRotateWidget* m_free = nullptr;
    Hwx::vec4<float> m_discColor;
    Hwx::vec3<float> m_lastNormal;
    // The selection the panel was opened with, and the model's face count
    // then: a change of the mesh's faces makes its indices meaningless.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> m_scope;
    uint64_t m_scopeFaces = 0;
    bool m_selectionChosen = false;
    // Taken on the main thread when a cut starts.
    Mavix::Graphics::SlicePlane m_cutPlane;
    bool m_cutFill = true;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> m_cutSelection; // null: the whole model
    std::atomic<bool> m_cutSucceeded{false};
};

} // namespace Kvl::AppEdit
