#pragma once

#include "ModelSetupStep.h"
#include <kvl_app_edit_export.h>

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <Mavix/Graphics/CameraChangeProtocol.h>
#include <Mavix/Graphics/SceneModifiedProtocol.h>
#include <Mavix/Objects/Color.h>
#include <Mavix/Objects/Vector3.h>
#include <app_edit/commands/EditFlyoutCommand.h>

#include <QCursor>
#include <QPoint>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMouseEvent;

namespace Mavix::Graphics {
class IPointSelectionTool;
}
namespace Kvl::UiWidget {
class SurveyPointWidget;
class ThreeAxisRotateWidget;
class ThreeAxisTranslateWidget;
} // namespace Kvl::UiWidget

namespace Kvl::AppEdit {

class SurveyPointFlyout;

// "Set coordinate system": the main model's survey points as labelled pins
// and as rows of the panel. A click on the model in add mode adds a point;
// the table renames points and retypes their reference coordinates (scene
// millimetres, shown in the model's unit); the model moves with its points by
// snapping to the origin, quarter turns and the transform widgets. Every
// change is one undo step (a widget drag is one step from press to
// release), and pins and table follow the model after an undo or redo too.
// A pin dragged with the left button follows the surface under the mouse
// and, when let go, becomes its point's new place on the model (one undo
// step); the point's reference coordinate stays what it was.
class KVL_APP_EDIT_EXPORT SurveyPointCommand : public EditFlyoutCommand,
                                               public Mavix::Graphics::CameraChangeProtocol,
                                               public Mavix::Graphics::SceneModifiedProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    // Labels compared trimmed and without regard to case.
    struct LabelLess {
        bool operator()(const std::wstring& a, const std::wstring& b) const;
    };
    using Pins = std::map<std::wstring, std::shared_ptr<Kvl::UiWidget::SurveyPointWidget>, LabelLess>;

    explicit SurveyPointCommand(EditableMeshVC* controller);
    ~SurveyPointCommand() override;

    SurveyPointFlyout* panel() const;
    const Pins& pins() const;
    Kvl::UiWidget::ThreeAxisTranslateWidget* translateWidget() const;
    // The pin that follows the mouse over the model in add mode; none otherwise.
    Kvl::UiWidget::SurveyPointWidget* previewPin() const;
    bool isAddMode() const;

    // A colour from the label's UTF-8 form; a label with characters that
    // have no UTF-8 form counts them as replacement characters.
    static Mavix::Objects::Color4 colorFromLabel(const std::wstring& label);

    // The work of a click in add mode: a new point at a world point of the
    // model with the surface normal there. False without a model or while
    // another add runs.
    virtual bool addSurveyPointAt(const Mavix::Objects::Vector3<float>& point,
                                  const Mavix::Objects::Vector3<float>& normal);
    // Clears every point and puts the widgets back at the model's centre;
    // onReset asks first.
    void resetCoordinateSystem();

    bool mouseMove(QMouseEvent* event) override;
    bool mousePress(QMouseEvent* event) override;
    void cameraOperationBegan(const Vistrel::CameraParameters& current) override;
    void cameraOperationEnded(const Vistrel::CameraParameters& current) override;
    void modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode* model) override;

public slots:
    bool onExecuteAsync(bool checked) override;
    void onSurveyPointSelected(std::wstring label);
    void onSurveyPointEdited(std::wstring oldLabel, std::wstring newLabel, Hwx::float3 values);
    void on_snaptoorigin_button_clicked();
    void on_rotateX_button_clicked();
    void on_rotateY_button_clicked();
    void on_rotateZ_button_clicked();
    void on_add_refpoint_button_clicked(bool checked);
    void on_transformwidget_button_clicked(bool checked);
    void on_del_refpoint_button_clicked(std::wstring label);
    void onReset() override;
    void onWidgetAxisRotate(float radians, Hwx::Objects::XLine<float> axis);
    void onWidgetAxisTranslate(const Hwx::float3& offset);
    void onWidgetScale(float factor, Hwx::float3 centre);
    void onPinSelected(const QMouseEvent& event);
    void onPinReleased(const QMouseEvent& event);

protected:
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    void onSafeBegin() override;
    void onSafeFinalize() override;

    virtual void resetPinColors();
    // Pins for exactly the model's points, each on its point; the centre pin
    // at the middle of the bounds; then the table.
    virtual void updatePinsFromModel();
    // The same matrix for every reference coordinate (the model has moved already).
    virtual void transformSurveyPoints(const Hwx::Objects::ADevMatrix& m);
    virtual void updatePointTable();

private slots:
    void onWidgetDragEnded();
    void onValueRefused();

private:
    SurveyPointCommand(SurveyPointFlyout* panel, EditableMeshVC* controller);
    Mavix::Objects::IQVMNode* mainModel() const;
    int pinScreenSize() const;
    std::shared_ptr<Kvl::UiWidget::SurveyPointWidget> makePin(const std::wstring& label);
    void createTransformWidgets();
    void moveWidgetsTo(const Hwx::vec3<float>& position);
    Hwx::vec3<float> boundsCentre() const;
    void rotateQuarter(const Mavix::Objects::Vector3<float>& axis);
    bool pick(const QMouseEvent* event, Mavix::Objects::Vector3<float>& point, Mavix::Objects::Vector3<float>& normal);
    // Undo steps: one change from `before` to now.
    std::optional<ModelSetup> capture() const;
    void record(const std::optional<ModelSetup>& before);
    void flushDrag();
    // A pin held by the left button: follows the surface under the mouse once
    // the mouse has left the press by a few pixels.
    void dragPin(const QMouseEvent* event);
    // The dragged pin's place as its point's new unitless coordinate.
    void writePinBack(const std::wstring& label);

    int m_counter = 0;
    QPointer<SurveyPointFlyout> m_panel;
    QCursor m_pickCursor;
    Mavix::Graphics::IPointSelectionTool* m_pickTool = nullptr;
    Pins m_pins;
    std::shared_ptr<Kvl::UiWidget::SurveyPointWidget> m_centrePin;
    std::unique_ptr<Kvl::UiWidget::ThreeAxisTranslateWidget> m_translateWidget;
    std::unique_ptr<Kvl::UiWidget::ThreeAxisRotateWidget> m_rotateWidget;
    std::unique_ptr<Kvl::UiWidget::SurveyPointWidget> m_previewPin;
    bool m_addMode = false;
    bool m_busy = false;
    bool m_cameraMoving = false;
    bool m_running = false;
    std::optional<ModelSetup> m_dragBefore;
    struct PinDrag {
        std::wstring label;
        QPoint from;
        bool moved = false;
    };
    std::optional<PinDrag> m_pinDrag;
};

} // namespace Kvl::AppEdit
