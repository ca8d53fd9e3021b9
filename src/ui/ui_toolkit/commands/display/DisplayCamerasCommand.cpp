/*
 * Shows a marker in the mesh view for each camera stored with the main model, and the shot's name
 * while the pointer is over one. The graphics system gets its camera document through the reader
 * registered by the constructor. modelModified decides from that document whether the command is
 * enabled, then rebuilds the markers if it is checked. onExecuteAsync creates them and
 * DestroyCameras removes them; both work on m_markers, which links each marker to its camera so
 * that the hover slots can find the name.
 */
#include <Hwx/Objects/ADevMatrix.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <app_service/scenexml/CpelxCameraFrame.h>
#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxParser.h>
#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxShot.h>
#include <app_service/service/scenedata/CameraFrameData.h>
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_base/tooltip/DefaultTooltip.h>
#include <ui_base/tooltip/TooltipWrapper.h>
#include <ui_toolkit/commands/display/DisplayCamerasCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_widgets/widgets/CameraWidget.h>

#include <QKeySequence>
#include <QMouseEvent>

namespace Kvl::UiToolkit {

using Kvl::UiBase::CommandState;
using Kvl::UiBase::State;

namespace {

// Gives both the first marker scale and the resize step: a bounding radius of 50 makes 50 * 0.02 =
// 1.0.
constexpr float kShareOfRadius = 0.02f;
const QString kTooltipGroup = QStringLiteral("CameraGroup");

// The camera data's matrices are for row vectors already, as the scene's are.
Hwx::Objects::ADevMatrix ToRowMatrix(const QMatrix4x4& m)
{
    // Passed row by row without a transpose, so a translation in the last row stays there.
    return Hwx::Objects::ADevMatrix(float(m(0, 0)), float(m(0, 1)), float(m(0, 2)), float(m(0, 3)), float(m(1, 0)),
                                    float(m(1, 1)), float(m(1, 2)), float(m(1, 3)), float(m(2, 0)), float(m(2, 1)),
                                    float(m(2, 2)), float(m(2, 3)), float(m(3, 0)), float(m(3, 1)), float(m(3, 2)),
                                    float(m(3, 3)));
}

// The colour's own alpha is ignored; the caller chooses it.
Hwx::vec4<float> ToVec4(const QColor& c, float alpha)
{
    return Hwx::vec4<float>{float(c.redF()), float(c.greenF()), float(c.blueF()), alpha};
}

// Larger camera texts are refused unread: a package's camera data is a
// fraction of this even with thousands of photos.
constexpr int kMaxCameraTextBytes = 64 * 1024 * 1024;

// Null tells the caller that there are no cameras, whether the text was too large or could not be
// parsed. A text of exactly the limit is still read.
std::shared_ptr<CpelxDocument> ReadCameraDocument(const QByteArray& text)
{
    if (text.size() > kMaxCameraTextBytes) {
        qWarning("The model's camera data (%d bytes) is larger than %d bytes and was not read.", int(text.size()),
                 kMaxCameraTextBytes);
        return nullptr;
    }
    auto document = std::make_shared<CpelxDocument>();
    CpelxParser parser;
    // The parser fills the document in place; after a failure the partly filled one is dropped
    // with its last pointer.
    if (!parser.parseBuffer(text.constData(), size_t(text.size()), document.get())) {
        qWarning("The model's camera data could not be read as a scene description.");
        return nullptr;
    }
    return document;
}

std::shared_ptr<CpelxDocument> CameraDocumentOf(const Mavix::Objects::IQVMNode* model)
{
    return model != nullptr ? model->getCameraDocument() : nullptr;
}

} // namespace

DisplayCamerasCommand::DisplayCamerasCommand(MeshViewController* controller) : MeshCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_camera")));
    setText(Kvl::Resource::String::CAMERA_POSITION_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::CAMERA_POSITION_TOOLTIP);
    setCheckable(true);
    setShortcut(QKeySequence(Qt::Key_K));
    // The graphics system keeps the cameras as text; the scene description is ours.
    if (!Mavix::Graphics::QvmModel::hasCameraDocumentReader())
        Mavix::Graphics::QvmModel::setCameraDocumentReader(ReadCameraDocument);
}

DisplayCamerasCommand::~DisplayCamerasCommand()
{
    // Goes first, because it still hides the tooltip through m_tooltip. The wrapper is then
    // deleted before the control it was given.
    DestroyCameras();
    delete m_tooltip;
    delete m_tooltipControl.data();
}

// Starts enabled and unchecked.
CommandState DisplayCamerasCommand::defaultCommandState() const
{
    return CommandState(State(true), State(false));
}

// Takes only the first frame of each shot and skips shots without one: three shots, one of them
// without frames, give two cameras. No project gives an empty list.
std::vector<DisplayCamerasCommand::Camera> DisplayCamerasCommand::camerasOf(const CpelxDocument& document)
{
    std::vector<Camera> cameras;
    const CpelxProject* project = document.getProject();
    if (project == nullptr)
        return cameras;
    for (size_t i = 0; i < project->getShotCount(); ++i) {
        const CpelxShot* shot = project->getShot(i);
        if (shot == nullptr || shot->getCameraFrameCount() == 0)
            continue;
        const Kvl::Data::CameraFrameData frame(shot->getCameraFrame(0));
        // The inverse of the view matrix leads from camera space out to the scene, which is the
        // transform a marker needs.
        cameras.push_back({frame.GetInverseViewMatrix(), QString::fromStdWString(shot->getN())});
    }
    return cameras;
}

// Stops at the first shot that has a frame with getCf() set and an image plane. This asks more
// than camerasOf does: one such shot enables the command, and then every shot with a frame gets a
// marker.
bool DisplayCamerasCommand::hasUsableShot(const CpelxDocument& document)
{
    const CpelxProject* project = document.getProject();
    if (project == nullptr)
        return false;
    for (size_t i = 0; i < project->getShotCount(); ++i) {
        const CpelxShot* shot = project->getShot(i);
        if (shot != nullptr && shot->getCameraFrameCount() > 0 && shot->getCameraFrame(0)->getCf()
            && shot->getImagePlane() != nullptr)
            return true;
    }
    return false;
}

bool DisplayCamerasCommand::sceneHasCameras() const
{
    const Mavix::Graphics::QvmScene* scene = getScene3D();
    const std::shared_ptr<CpelxDocument> document =
        CameraDocumentOf(scene != nullptr ? scene->getMainModel() : nullptr);
    return document && hasUsableShot(*document);
}

void DisplayCamerasCommand::modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode* /*node*/)
{
    MeshViewController* controller = getViewController();
    if (scene == nullptr || controller == nullptr)
        return;
    const bool usable = sceneHasCameras();
    // The stacked contexts get the same availability under this command's id; Unchanged leaves
    // their check state alone.
    controller->updateContextInStack(commandId(), CommandState(State(usable), State::Unchanged));
    setEnabled(usable);
    setToolTip(usable ? Kvl::Resource::String::CAMERA_POSITION_TOOLTIP
                      : Kvl::Resource::String::CAMERA_POSITION_NOT_AVAILABLE_TOOLTIP);
    // Has to be last, since it reads the enabled state set above.
    updateCameraPosition();
}

// A disabled command keeps its check but shows no markers for shots that do not count.
void DisplayCamerasCommand::updateCameraPosition()
{
    if (!isChecked())
        return;
    // onExecuteAsync(true) only adds markers, so the old ones must go first or a changed model
    // would show two sets.
    DestroyCameras();
    if (isEnabled())
        (void)onExecuteAsync(true);
}

bool DisplayCamerasCommand::onExecuteAsync(bool checked)
{
    if (!checked) {
        DestroyCameras();
        return true;
    }
    MeshViewController* controller = getViewController();
    const Mavix::Graphics::QvmScene* scene = getScene3D();
    const Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    const std::shared_ptr<CpelxDocument> document = CameraDocumentOf(model);
    // A document also proves that there is a model, because CameraDocumentOf returns null without
    // one. The lines below rely on this when they use model untested.
    if (controller == nullptr || !document)
        return false;
    // Depends on the model's size, so markers keep their proportion to it: a radius of 100 gives
    // 2.0.
    m_sizeStep = float(model->getBoundingBox().radius() * double(kShareOfRadius));
    const Hwx::Objects::ADevMatrix world = model->worldMatrix();
    const QColor base = Kvl::Resource::Styles::ColorFromString(QStringLiteral("rgba(141,189,205,100%)"));
    const Hwx::vec4<float> inactive = ToVec4(base, 0.5f);
    const Hwx::vec4<float> highlight = ToVec4(base, float(base.alphaF()));
    for (const Camera& camera : camerasOf(*document)) {
        Kvl::UiWidget::CameraWidget* marker = Kvl::UiWidget::CameraWidget::createWidget3D(
            controller->getWidget3DHandler(), Mavix::Graphics::eSceneItemDisplayAid);
        if (marker == nullptr)
            continue;
        // With row vectors the left matrix applies first: the pose places the marker in the
        // model's space, then world moves it along with the model.
        marker->transformBy(Hwx::Objects::ADevMatrix::Multiply(ToRowMatrix(camera.pose), world), true);
        marker->setScale(m_sizeStep);
        marker->setInactiveColor(inactive);
        marker->setHighlightColor(highlight);
        marker->setColor(marker->getInactiveColor());
        connect(marker, &Kvl::UiWidget::IWidget3D::widgetEntered, this, &DisplayCamerasCommand::onWidgetEntered);
        connect(marker, &Kvl::UiWidget::IWidget3D::widgetExited, this, &DisplayCamerasCommand::onWidgetExited);
        // m_markers holds the only list of the markers; DestroyCameras deletes them through it.
        m_markers.emplace(marker, camera);
    }
    ensureTooltip();
    return true;
}

// Made once and kept: a new control per display would pile up in the view.
void DisplayCamerasCommand::ensureTooltip()
{
    MeshView* view = getView();
    // Both halves must exist to be reused. If either is missing, the old wrapper is deleted and a
    // new pair is made.
    if (view == nullptr || (m_tooltip != nullptr && m_tooltipControl != nullptr))
        return;
    delete m_tooltip;
    m_tooltipControl = new Kvl::UiBase::DefaultTooltip(view);
    m_tooltip = new Kvl::UiBase::TooltipWrapper(kTooltipGroup, view);
    m_tooltip->SetTooltipControl(m_tooltipControl, true);
    m_tooltip->ForceHideTooltip();
    connect(m_tooltip, &Kvl::UiBase::TooltipWrapper::UpdateTooltipText, m_tooltipControl,
            &Kvl::UiBase::DefaultTooltip::onUpdateTooltip);
}

void DisplayCamerasCommand::DestroyCameras()
{
    // The map holds plain pointers, so clearing it alone would leave the markers in the view.
    for (auto& entry : m_markers)
        delete entry.first;
    m_markers.clear();
    if (m_tooltip != nullptr)
        m_tooltip->ForceHideTooltip();
}

void DisplayCamerasCommand::increaseWidgetSize()
{
    for (auto& entry : m_markers)
        entry.first->setScale(entry.first->getScale() + m_sizeStep);
}

void DisplayCamerasCommand::decreaseWidgetSize()
{
    for (auto& entry : m_markers) {
        const float current = entry.first->getScale();
        // One step is the smallest size: with a step of 2, 6 goes to 4, 4 to 2, and 2 stays 2. A
        // scale of 3 also becomes 2, not 1.
        entry.first->setScale(current <= 2.0f * m_sizeStep ? m_sizeStep : current - m_sizeStep);
    }
}

// The list is a copy but the markers are still the command's own; the pointers are valid until the
// next DestroyCameras.
std::vector<std::pair<Kvl::UiWidget::IWidget3D*, DisplayCamerasCommand::Camera>> DisplayCamerasCommand::markers() const
{
    return {m_markers.begin(), m_markers.end()};
}

float DisplayCamerasCommand::sizeStep() const
{
    return m_sizeStep;
}

Kvl::UiBase::DefaultTooltip* DisplayCamerasCommand::tooltipControl() const
{
    return m_tooltipControl;
}

void DisplayCamerasCommand::onWidgetEntered(const QMouseEvent& event)
{
    // sender() is set only while a signal is being delivered, so a direct call finds no marker and
    // shows nothing.
    auto* marker = qobject_cast<Kvl::UiWidget::CameraWidget*>(sender());
    const auto found = m_markers.find(marker);
    if (marker == nullptr || found == m_markers.end() || m_tooltip == nullptr)
        return;
    m_tooltip->UpdateText(found->second.name);
    const int halfWidth = m_tooltipControl != nullptr ? m_tooltipControl->width() / 2 : 0;
    // Shifted right by half the tooltip's width: with the pointer at x = 300 and a width of 120, x
    // becomes 360.
    const QPoint at(event.globalPos().x() + halfWidth, event.globalPos().y());
    m_tooltip->Show(at, !m_tooltip->IsVisible(), Kvl::UiBase::TooltipWrapper::eShowUpAutoHide);
}

void DisplayCamerasCommand::onWidgetExited(const QMouseEvent& /*event*/)
{
    if (m_tooltip != nullptr)
        m_tooltip->ForceHideTooltip();
}

} // namespace Kvl::UiToolkit
