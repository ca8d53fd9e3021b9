#pragma once

#include <kvl_app_edit_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>
#include <Mavix/Objects/Vector3.h>
#include <app_edit/commands/EditFlyoutCommand.h>

#include <QPointer>

#include <atomic>
#include <memory>

namespace Mavix::Graphics {
class QvmCircleNode;
class QvmSelectionSet;
} // namespace Mavix::Graphics

namespace Kvl::UiBase {
class InteractiveTool;
}

namespace Kvl::UiWidget {
class DirectionalTranslateRotateWidget;
}

namespace Kvl::AppEdit {

class ExtrudeFlyout;

// "Extrude" of the mesh tools: "Select boundary" puts the edge brush on the
// left button; once a boundary is selected a translucent disc with a
// manipulator shows the target plane and the panel the signed distance of the
// selection's nearest point to it. "Extrude" extends the selected boundary
// flush to the plane or by the distance, optionally filled. Every value the
// worker uses (the plane, the mode, the distance, the selection) is taken on
// the main thread when the run starts. A run is undone by Undo; success
// closes the panel once the run has ended, a failure says so and keeps it.
class KVL_APP_EDIT_EXPORT ExtrudeCommand : public EditFlyoutCommand,
                                           public Mavix::Graphics::SelectionIsolationProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    explicit ExtrudeCommand(EditableMeshVC* controller);
    ~ExtrudeCommand() override;

    ExtrudeFlyout* panel() const;
    bool fillExtrusion() const { return m_fill; }
    void setFillExtrusion(bool fill) { m_fill = fill; }
    int32_t extrudeMode() const { return m_mode; }
    void setExtrudeMode(int32_t mode) { m_mode = mode; }
    float offsetDistance() const { return m_offset; }
    void setOffsetDistance(float millimetres) { m_offset = millimetres; }
    Mavix::Graphics::QvmCircleNode* planeDisc() const;
    Kvl::UiWidget::DirectionalTranslateRotateWidget* manipulator() const;

    // The signed distance, in millimetres, from the plane to the selected
    // point nearest to it; 0 without a selected point or a manipulator.
    virtual double distanceToPlane() const;
    // Whether a selected point exists (an empty point list counts as none).
    bool hasSelectedPoints() const;

    void selectionModified(Mavix::Graphics::QvmSelectionManager* manager, bool hasSelection) override;

public slots:
    bool onExecute(bool checked = false) override;
    bool onExecuteAsync(bool checked) override;
    void OnWidgetAxisRotate(float radians, Hwx::Objects::XLine<float> axis);
    void OnWidgetTranslate(Hwx::float3 translation);
    void on_offsetValue_textChanged(QString text);
    void on_boundary_select_button_clicked(bool checked);

protected:
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    void onSafeBegin() override;
    void onSafeFinalize() override;
    void onRunEnded() override;

private:
    ExtrudeCommand(ExtrudeFlyout* panel, EditableMeshVC* controller);
    void showDistance();
    void applySettings();
    double toModelUnit(double millimetres) const;
    double toMillimetres(double modelValue) const;
    void setBoxFill(bool fill);

    QPointer<ExtrudeFlyout> m_panel;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmCircleNode> m_disc;
    Kvl::UiWidget::DirectionalTranslateRotateWidget* m_widget = nullptr;
    bool m_fill = false;
    int32_t m_mode = 0;
    float m_offset = -1.0f;
    std::shared_ptr<Kvl::UiBase::InteractiveTool> m_brush; // the brush this command pushed
    // Taken on the main thread when a run starts.
    struct Run {
        bool fill = false;
        int32_t mode = 0;
        Mavix::Objects::Vector3<float> direction;
        Mavix::Objects::Vector3<float> position;
        float offset = 0.0f;
        Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> selection;
    };
    Run m_run;
    std::atomic<bool> m_runSucceeded{false};
};

} // namespace Kvl::AppEdit
