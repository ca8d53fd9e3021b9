/*
 * Places labelled survey points on the model, shows each as a pin and a table row, and moves or
 * turns the model together with them. The model holds the points; updatePinsFromModel rebuilds
 * pins and table from it after edits made here and after changes reported to modelModified.
 * Editing a point captures the setup, sets m_busy while the point is removed and added, records
 * one undo step and refreshes. A point's unitless coordinate follows the model's transform, while
 * its reference coordinate has to be moved by this code. A widget drag keeps its starting state in
 * m_dragBefore until flushDrag records it.
 */
#include "SurveyPointCommand.h"

#include "SurveyPointFlyout.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/Matrix4.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <common_util/Conversion.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/dialog/DialogTypes.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>
#include <ui_toolkit/commands/display/OrthoCommand.h>
#include <ui_toolkit/commands/environment/CoordinateGridCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_widgets/widgets/SurveyPointWidget.h>
#include <ui_widgets/widgets/ThreeAxisRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>

#include <QMouseEvent>

#include <cmath>

namespace Kvl::AppEdit {

namespace {

using Vec3 = Mavix::Objects::Vector3<float>;
using Hwx::Objects::ADevMatrix;

constexpr float kQuarterTurn = 3.1415927f * 0.5f;
constexpr float kHighlightShare = 0.9f;
constexpr double kPinShare = 0.5 * 0.02;
constexpr double kCentrePinShare = 0.25;
constexpr double kWidgetShare = 0.5 * 0.15;
constexpr double kTranslateWidgetShare = 0.3;
constexpr double kRotateWidgetShare = 0.6;
constexpr int kHintInterval = 20000;
constexpr int kRefusalInterval = 3000;
// Pixels the mouse leaves a pressed pin by before the pin follows it, so that
// a click that trembles is still a click.
constexpr int kPinDragThreshold = 5;
const char* const kCentreColor = "rgba(255,138,138,100%)";
const char* const kCentreHighlight = "rgba(255,51,51,100%)";
const char* const kPreviewColor = "rgba(255, 187, 122, 100%)";

Hwx::vec4<float> ColorOf(const char* text)
{
    return Kvl::Utilities::Conversion::ToColor4(Kvl::Resource::Styles::ColorFromString(QString::fromLatin1(text)));
}

Hwx::vec4<float> Times(const Hwx::vec4<float>& color, float factor)
{
    return Hwx::vec4<float>{color.x * factor, color.y * factor, color.z * factor, color.w * factor};
}

Hwx::vec3<float> ToHwx(const Vec3& v)
{
    return Hwx::vec3<float>(v.x, v.y, v.z);
}

Vec3 ToVec3(const Hwx::vec3<float>& v)
{
    return Vec3(v.x, v.y, v.z);
}

QString Trimmed(const std::wstring& label)
{
    return QString::fromStdWString(label).trimmed();
}

} // namespace

bool SurveyPointCommand::LabelLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    // Case and outer spaces do not count, so "Point 1" and " point 1" are the same label under
    // this order. Code that needs the exact spelling therefore takes it from the pin found, not
    // from the text it searched with.
    return QString::compare(Trimmed(a), Trimmed(b), Qt::CaseInsensitive) < 0;
}

SurveyPointCommand::SurveyPointCommand(EditableMeshVC* controller)
    : SurveyPointCommand(new SurveyPointFlyout(controller), controller)
{}

SurveyPointCommand::SurveyPointCommand(SurveyPointFlyout* panel, EditableMeshVC* controller)
    : EditFlyoutCommand(Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(
                            Kvl::Resource::String::SURVEY_POINT_BUTTON_TEXT, panel, nullptr, true, false, false, true),
                        controller),
      m_panel(panel), m_pickCursor(QPixmap(QStringLiteral(":/resources/images/Cursors/XjwEdgeSelecting.png")), 1, 1)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_coordinates")));
    setText(Kvl::Resource::String::SURVEY_POINT_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::SURVEY_POINT_TOOLTIP);
    // The caption is replaced on the frame because the Apply button belongs to the flyout, not to
    // the panel.
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->SetApplyButtonText(Kvl::Resource::String::SURVEY_POINT_APPLY_BUTTON_TEXT);
    connect(panel, &SurveyPointFlyout::itemClicked, this, &SurveyPointCommand::onSurveyPointSelected);
    connect(panel, &SurveyPointFlyout::itemChanged, this, &SurveyPointCommand::onSurveyPointEdited);
    connect(panel, &SurveyPointFlyout::valueRefused, this, &SurveyPointCommand::onValueRefused);
    connect(panel, &SurveyPointFlyout::snaptoorigin_button_clicked, this,
            &SurveyPointCommand::on_snaptoorigin_button_clicked);
    connect(panel, &SurveyPointFlyout::rotateX_button_clicked, this, &SurveyPointCommand::on_rotateX_button_clicked);
    connect(panel, &SurveyPointFlyout::rotateY_button_clicked, this, &SurveyPointCommand::on_rotateY_button_clicked);
    connect(panel, &SurveyPointFlyout::rotateZ_button_clicked, this, &SurveyPointCommand::on_rotateZ_button_clicked);
    connect(panel, &SurveyPointFlyout::transformwidget_button_clicked, this,
            &SurveyPointCommand::on_transformwidget_button_clicked);
    connect(panel, &SurveyPointFlyout::add_refpoint_button_clicked, this,
            &SurveyPointCommand::on_add_refpoint_button_clicked);
    connect(panel, &SurveyPointFlyout::del_refpoint_button_clicked, this,
            &SurveyPointCommand::on_del_refpoint_button_clicked);
}

SurveyPointCommand::~SurveyPointCommand()
{
    // The 3D widgets go before the frame. The centre pin is shared between m_centrePin and m_pins,
    // so it is destroyed when the second of the two lets go of it.
    m_previewPin.reset();
    m_rotateWidget.reset();
    m_translateWidget.reset();
    m_centrePin.reset();
    m_pins.clear();
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

SurveyPointFlyout* SurveyPointCommand::panel() const
{
    return m_panel;
}

const SurveyPointCommand::Pins& SurveyPointCommand::pins() const
{
    return m_pins;
}

Kvl::UiWidget::ThreeAxisTranslateWidget* SurveyPointCommand::translateWidget() const
{
    return m_translateWidget.get();
}

Kvl::UiWidget::SurveyPointWidget* SurveyPointCommand::previewPin() const
{
    return m_previewPin.get();
}

bool SurveyPointCommand::isAddMode() const
{
    return m_addMode;
}

Mavix::Objects::IQVMNode* SurveyPointCommand::mainModel() const
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    return scene != nullptr ? scene->getMainModel() : nullptr;
}

Mavix::Objects::Color4 SurveyPointCommand::colorFromLabel(const std::wstring& label)
{
    // Through QString: what has no UTF-8 form becomes a replacement character
    // instead of an exception.
    const QByteArray bytes = QString::fromStdWString(label).toUtf8();
    // Two running hashes of the label's bytes pick a pastel: one channel is 1, one is 0.75 and the
    // third lies between. For "A" (65), b is 140751, which leaves 174 modulo 997, so c is about
    // 0.175; a is 104, which leaves 2 modulo 6, giving red 0.75, green 1 and blue about 0.794. The
    // same label thus gets the same colour in every run without the colour being stored.
    uint32_t a = 3;
    uint32_t b = 182;
    for (const char byte : bytes) {
        // Going through signed char gives the same number whether plain char is signed or not, and
        // the unsigned arithmetic wraps round on overflow by definition.
        const auto v = uint32_t(int32_t(static_cast<signed char>(byte)));
        b = b * 773u + v;
        a = a * 13u + v;
    }
    const float c = float(b % 997u) / 997.0f;
    const float p = 1.0f - 0.25f * c;
    const float q = 1.0f - 0.25f * (1.0f - c);
    Mavix::Objects::Color4 color;
    color.a = 1.0f;
    switch (a % 6u) {
    case 0: color.r = 1.0f, color.g = q, color.b = 0.75f; break;
    case 1: color.r = p, color.g = 1.0f, color.b = 0.75f; break;
    case 2: color.r = 0.75f, color.g = 1.0f, color.b = q; break;
    case 3: color.r = 0.75f, color.g = p, color.b = 1.0f; break;
    case 4: color.r = q, color.g = 0.75f, color.b = 1.0f; break;
    default: color.r = 1.0f, color.g = 0.75f, color.b = p; break;
    }
    return color;
}

Kvl::UiBase::CommandContext SurveyPointCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::CommandState;
    using Kvl::UiBase::State;
    // The base class's context is the starting point, so its other entries survive; the grid and
    // the solid display mode are forced on and ortho off.
    Kvl::UiBase::CommandContext context = EditFlyoutCommand::getBeginCommandContext();
    context.overwrite(Kvl::UiToolkit::CoordinateGridCommand::className(),
                      CommandState(State(State::On), State(State::On)));
    context.overwrite(Kvl::UiToolkit::SolidDisplayModeCommand::className(),
                      CommandState(State(State::On), State(State::On)));
    context.overwrite(Kvl::UiToolkit::OrthoCommand::className(), CommandState(State(State::Off), State(State::Off)));
    return context;
}

int SurveyPointCommand::pinScreenSize() const
{
    Kvl::UiToolkit::MeshView* view = getView();
    if (view == nullptr)
        return 1;
    const QRect area = view->geometry();
    // The size is one hundredth of width plus height: a view of 1200 by 800 gives 20, and the
    // centre pin, at a quarter of that, 5. Without a view the size is 1 rather than 0.
    return int(double(area.width() + area.height()) * kPinShare);
}

Hwx::vec3<float> SurveyPointCommand::boundsCentre() const
{
    Mavix::Objects::IQVMNode* model = mainModel();
    // Without a model the answer is a default vector, so callers that need a real centre test for
    // the model first.
    if (model == nullptr)
        return Hwx::vec3<float>();
    const Mavix::Objects::Vector3<double> c = model->getBoundingBox().center();
    return Hwx::vec3<float>(float(c.x), float(c.y), float(c.z));
}

// The camera is heard through the controller's registration of every
// command; the pick tool is this run's own.
void SurveyPointCommand::onSafeBegin()
{
    EditFlyoutCommand::onSafeBegin();
    m_counter = 0;
    // Must be set before updatePinsFromModel, which does nothing outside a run.
    m_running = true;
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    if (controller == nullptr || getCameraController() == nullptr || getScene3D() == nullptr)
        return;
    controller->setPerspectiveProjection(false);
    // Acquired before the pins are built, because updatePinsFromModel uses it to stand each pin
    // along the surface normal.
    if (m_pickTool == nullptr && getView() != nullptr && getView()->getViewport() != nullptr)
        if (Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController())
            m_pickTool = tools->acquirePickTool(getView()->getViewport(), Mavix::Graphics::eSceneItemModel);
    if (mainModel() == nullptr)
        return;
    createTransformWidgets();
    updatePinsFromModel();
}

void SurveyPointCommand::onSafeFinalize()
{
    // Comes first so that a drag cut short by closing the panel still becomes an undo step, while
    // the scene's state is the one the drag left.
    flushDrag();
    m_pinDrag.reset();
    // From here on modelModified is ignored; otherwise a late notice could rebuild the pins that
    // are cleared below.
    m_running = false;
    if (m_pickTool != nullptr) {
        if (Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController())
            tools->releaseTool(m_pickTool);
        m_pickTool = nullptr;
    }
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    if (m_addMode) {
        m_addMode = false;
        if (getView() != nullptr)
            getView()->unsetCursor();
    }
    if (controller != nullptr)
        controller->hideNotification();
    // The pins hold widgets of this run's 3D handler, so they are dropped at each finish and made
    // anew at the next begin.
    m_pins.clear();
    m_centrePin.reset();
    m_translateWidget.reset();
    m_rotateWidget.reset();
    m_previewPin.reset();
    if (m_panel)
        m_panel->setSurveyPoints({}, {});
    if (controller != nullptr)
        controller->setPerspectiveProjection(true);
}

std::shared_ptr<Kvl::UiWidget::SurveyPointWidget> SurveyPointCommand::makePin(const std::wstring& label)
{
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    // Without a handler for 3D widgets there is no pin. updatePinsFromModel then skips the point,
    // which keeps its row in the table and is shown there in white.
    if (controller == nullptr || controller->getWidget3DHandler() == nullptr)
        return nullptr;
    std::shared_ptr<Kvl::UiWidget::SurveyPointWidget> pin(Kvl::UiWidget::SurveyPointWidget::createWidget3D(
        controller->getWidget3DHandler(), Mavix::Graphics::eSceneItemDisplayAid));
    if (!pin)
        return nullptr;
    const Hwx::vec4<float> color = colorFromLabel(label);
    pin->setLabel(label);
    pin->setInactiveColor(color);
    // The highlight is the same colour at nine tenths of each component, alpha included.
    pin->setHighlightColor(Times(color, kHighlightShare));
    pin->setColor(color);
    pin->setScreenSize(pinScreenSize(), 1.0f);
    connect(pin.get(), &Kvl::UiWidget::IWidget3D::widgetSelect, this, &SurveyPointCommand::onPinSelected);
    connect(pin.get(), &Kvl::UiWidget::IWidget3D::widgetDeselect, this, &SurveyPointCommand::onPinReleased);
    return pin;
}

void SurveyPointCommand::updatePinsFromModel()
{
    Mavix::Objects::IQVMNode* model = mainModel();
    if (model == nullptr || !m_running)
        return;
    const ADevMatrix transform = model->getTransformMatrix();
    const std::vector<Mavix::Objects::SurveyPoint> points = model->getSurveyPoints();
    // The new set is built beside the old one. Pins whose label is still in the model are carried
    // over, missing ones are made, and the rest disappear with the old set after the swap.
    Pins next;
    for (const Mavix::Objects::SurveyPoint& point : points) {
        auto found = m_pins.find(point.getLabel());
        // The lookup ignores case, so after renaming "a" to "A" it still finds the old pin. That
        // pin carries the old label and the colour derived from it, hence the exact comparison
        // before it is reused.
        std::shared_ptr<Kvl::UiWidget::SurveyPointWidget> pin =
            found != m_pins.end() && found->second != m_centrePin && found->second->getLabel() == point.getLabel()
                ? found->second
                : makePin(point.getLabel());
        if (!pin)
            continue;
        // The unitless coordinate is in the model's own space, and the current transform places it
        // in the scene. This is why pins follow the model when it is moved or turned.
        const Hwx::vec3<float> position = transform.TransformPoint(ToHwx(point.getUnitlessCoordinate()));
        pin->setPosition(position);
        Vec3 surface, normal;
        // The pin stands along the normal at its own place. When none is found there it keeps the
        // direction it had.
        if (m_pickTool != nullptr && m_pickTool->pickPointAndNormal(ToVec3(position), surface, normal, true))
            pin->setDirection(ToHwx(normal));
        next.emplace(point.getLabel(), pin);
    }
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    // Made once per run and carried along after that. It swaps the usual pin shape for a sphere
    // and connects only the selection, as it cannot be dragged and needs no release.
    if (!m_centrePin && controller != nullptr && controller->getWidget3DHandler() != nullptr) {
        m_centrePin.reset(Kvl::UiWidget::SurveyPointWidget::createWidget3D(controller->getWidget3DHandler(),
                                                                           Mavix::Graphics::eSceneItemManipulator));
        if (m_centrePin) {
            m_centrePin->clearGraphicsNodes();
            m_centrePin->addGraphicsNode(Mavix::Graphics::QvmSphereNode::createGraphicsNode());
            m_centrePin->setLabel(SurveyPointFlyout::CenterLabel());
            m_centrePin->setInactiveColor(ColorOf(kCentreColor));
            m_centrePin->setHighlightColor(ColorOf(kCentreHighlight));
            m_centrePin->setColor(m_centrePin->getInactiveColor());
            m_centrePin->setScreenSize(int(double(pinScreenSize()) * kCentrePinShare), 1.0f);
            connect(m_centrePin.get(), &Kvl::UiWidget::IWidget3D::widgetSelect, this,
                    &SurveyPointCommand::onPinSelected);
        }
    }
    if (m_centrePin) {
        // Placed anew at every refresh, since any change of the model can move the centre of its
        // bounds.
        m_centrePin->setPosition(boundsCentre());
        next.emplace(SurveyPointFlyout::CenterLabel(), m_centrePin);
    }
    // The swap has to come before the table is filled, because updatePointTable takes each row's
    // colour from m_pins.
    m_pins.swap(next);
    updatePointTable();
}

void SurveyPointCommand::updatePointTable()
{
    Mavix::Objects::IQVMNode* model = mainModel();
    if (model == nullptr || !m_panel)
        return;
    std::vector<Mavix::Objects::SurveyPoint> points = model->getSurveyPoints();
    ADevMatrix inverse = model->getTransformMatrix();
    (void)inverse.Invert();
    const Hwx::vec3<float> centre = boundsCentre();
    // The centre is not stored in the model, so a row is made up for it: its unitless coordinate
    // comes from the inverse transform, and its reference coordinate is the scene position itself.
    points.emplace_back(SurveyPointFlyout::CenterLabel(), ToVec3(inverse.TransformPoint(centre)), ToVec3(centre));
    std::vector<Hwx::vec4<float>> colors;
    for (const Mavix::Objects::SurveyPoint& point : points) {
        const auto pin = m_pins.find(point.getLabel());
        // One colour is pushed per point, in the same order, because the panel receives two
        // parallel lists. A point without a pin gets white instead of being left out, which would
        // shift the colours after it.
        colors.push_back(pin != m_pins.end() ? pin->second->getInactiveColor() : Hwx::vec4<float>{1, 1, 1, 1});
    }
    m_panel->setSurveyPoints(points, colors);
}

void SurveyPointCommand::createTransformWidgets()
{
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    if (controller == nullptr || controller->getWidget3DHandler() == nullptr)
        return;
    const Hwx::vec3<float> centre = boundsCentre();
    double size = 0.0;
    // In a view of 1200 by 800 this is 150, which makes the translate widget 45 and the rotate
    // widget 90, so the ring surrounds the arrows.
    if (Kvl::UiToolkit::MeshView* view = getView())
        size = double(view->geometry().width() + view->geometry().height()) * kWidgetShare;
    m_translateWidget.reset(Kvl::UiWidget::ThreeAxisTranslateWidget::createWidget3D(
        controller->getWidget3DHandler(), Mavix::Graphics::eSceneItemManipulator));
    m_rotateWidget.reset(Kvl::UiWidget::ThreeAxisRotateWidget::createWidget3D(controller->getWidget3DHandler(),
                                                                              Mavix::Graphics::eSceneItemManipulator));
    if (!m_translateWidget || !m_rotateWidget)
        return;
    m_translateWidget->setPosition(centre);
    m_translateWidget->setScreenSize(int(size * kTranslateWidgetShare), 1.0f);
    m_rotateWidget->setPosition(centre);
    m_rotateWidget->setScreenSize(int(size * kRotateWidgetShare), 1.0f);
    m_rotateWidget->setDeformable(true);
    // The rotate widget follows the translate widget's drags, so the two stay on the same spot and
    // the next rotation is about the place the arrows were left at.
    connect(m_translateWidget.get(), &Kvl::UiWidget::IWidget3D::widgetTransform, m_rotateWidget.get(),
            &Kvl::UiWidget::IWidget3D::OnWidgetTransform);
    connect(m_rotateWidget.get(), &Kvl::UiWidget::ThreeAxisRotateWidget::widgetThreeAxisRotate, this,
            &SurveyPointCommand::onWidgetAxisRotate);
    connect(m_translateWidget.get(), &Kvl::UiWidget::ThreeAxisTranslateWidget::widgetThreeAxisTranslate, this,
            &SurveyPointCommand::onWidgetAxisTranslate);
    // A drag is one undo step: it ends when the mouse lets go of the widget.
    connect(m_translateWidget.get(), &Kvl::UiWidget::IWidget3D::widgetDeselect, this,
            &SurveyPointCommand::onWidgetDragEnded);
    connect(m_rotateWidget.get(), &Kvl::UiWidget::IWidget3D::widgetDeselect, this,
            &SurveyPointCommand::onWidgetDragEnded);
    // Both widgets start hidden and take no mouse input until the panel's button asks for them.
    on_transformwidget_button_clicked(false);
}

void SurveyPointCommand::moveWidgetsTo(const Hwx::vec3<float>& position)
{
    if (m_rotateWidget)
        m_rotateWidget->setPosition(position);
    if (m_translateWidget)
        m_translateWidget->setPosition(position);
}

std::optional<ModelSetup> SurveyPointCommand::capture() const
{
    ModelSetup setup;
    // A failed capture gives an empty value, and record then does nothing: the edit still happens,
    // but without an undo step.
    if (!ModelSetupStep::Capture(getScene3D(), setup))
        return std::nullopt;
    return setup;
}

void SurveyPointCommand::record(const std::optional<ModelSetup>& before)
{
    if (before)
        (void)ModelSetupStep::Record(getScene3D(), *before);
}

void SurveyPointCommand::flushDrag()
{
    if (!m_dragBefore)
        return;
    // The state is copied out and cleared before it is recorded, so a further call finds nothing
    // to do. That matters because either widget's release, the finish and the buttons that change
    // the model can all get here.
    const std::optional<ModelSetup> before = m_dragBefore;
    m_dragBefore.reset();
    record(before);
}

void SurveyPointCommand::onWidgetDragEnded()
{
    flushDrag();
}

bool SurveyPointCommand::onExecuteAsync(bool)
{
    Mavix::Objects::IQVMNode* model = mainModel();
    // Besides answering Apply, this is the refresh that the editing methods call after their
    // change. With no model, or one that is not ready, the pins stay as they were.
    if (model == nullptr || !model->isReady())
        return false;
    updatePinsFromModel();
    return true;
}

// After an undo or redo (or any other change of the model) pins and table
// show the model's points again.
void SurveyPointCommand::modelModified(Mavix::Graphics::QvmScene*, Hwx::Graphics::QVMRenderNode*)
{
    // While m_busy is set the model may be between the removal of a point and its return.
    // Refreshing then would drop the point's pin, so the method that set the flag refreshes once
    // it is done.
    if (m_running && !m_busy)
        updatePinsFromModel();
}

void SurveyPointCommand::resetPinColors()
{
    for (auto& entry : m_pins)
        entry.second->resetColor();
}

void SurveyPointCommand::onSurveyPointSelected(std::wstring label)
{
    // Looked up once before the loop. The widgets jump to the chosen pin only while one of them is
    // shown, so the next drag or turn then works from that pin.
    const bool widgetsShown =
        (m_translateWidget && m_translateWidget->isVisible()) || (m_rotateWidget && m_rotateWidget->isVisible());
    for (auto& [key, pin] : m_pins) {
        if (key == label) {
            pin->setColor(pin->getHighlightColor());
            if (widgetsShown)
                moveWidgetsTo(pin->getPosition());
        } else {
            // A label that matches no pin ends here for all of them, which is how hiding the
            // widgets clears the selection.
            pin->resetColor();
        }
    }
}

void SurveyPointCommand::onPinSelected(const QMouseEvent& event)
{
    m_pinDrag.reset();
    for (const auto& [key, pin] : m_pins) {
        // One slot serves all pins, and sender() tells which of them was pressed. It has a value
        // just while a signal is being delivered, so calling this method directly would find no
        // pin.
        if (pin.get() == sender()) {
            onSurveyPointSelected(key);
            // The centre is no point of the model: it stays where the bounds put it.
            if (event.button() == Qt::LeftButton && pin != m_centrePin)
                m_pinDrag = PinDrag{key, event.pos(), false};
            return;
        }
    }
}

void SurveyPointCommand::onPinReleased(const QMouseEvent&)
{
    // The drag is ended before anything is written, so the refresh that follows finds no drag in
    // progress. A press without movement beyond the threshold selects the pin and leaves the model
    // alone.
    const std::optional<PinDrag> drag = m_pinDrag;
    m_pinDrag.reset();
    if (drag && drag->moved)
        writePinBack(drag->label);
}

void SurveyPointCommand::dragPin(const QMouseEvent* event)
{
    // Looked up by label on every move because a refresh during the drag may have replaced or
    // removed the pin.
    const auto pin = m_pins.find(m_pinDrag->label);
    if (pin == m_pins.end()) {
        m_pinDrag.reset();
        return;
    }
    // Measured as horizontal plus vertical distance: from (100,100), the point (103,102) is 5 away
    // and still a click, while (103,103) is 6 and starts the drag. Once moved is set the test no
    // longer applies, so the pin can be brought back close to where it began.
    if (!m_pinDrag->moved && (event->pos() - m_pinDrag->from).manhattanLength() <= kPinDragThreshold)
        return;
    Vec3 point, normal;
    if (!pick(event, point, normal))
        return; // off the model the pin waits where it was
    m_pinDrag->moved = true;
    // Just the pin moves during the drag. The model is written once, at the release, which keeps
    // the whole drag one undo step.
    pin->second->setPosition(ToHwx(point));
    if (normal.length() > 0.0f)
        pin->second->setDirection(ToHwx(normal));
    if (m_panel)
        m_panel->showCursorCoordinates(point, true);
}

void SurveyPointCommand::writePinBack(const std::wstring& label)
{
    Mavix::Objects::IQVMNode* model = mainModel();
    const auto pin = m_pins.find(label);
    if (model == nullptr || pin == m_pins.end() || pin->second == m_centrePin)
        return;
    Mavix::Objects::SurveyPoint stored(pin->second->getLabel(), Vec3());
    ADevMatrix inverse = model->getTransformMatrix();
    // If the model no longer has the point, or its transform cannot be inverted, there is nowhere
    // to store the new place. The refresh then puts the pin back where the model says.
    if (!model->getSurveyPoint(stored) || !inverse.Invert()) {
        updatePinsFromModel();
        return;
    }
    const Vec3 unitless = ToVec3(inverse.TransformPoint(pin->second->getPosition()));
    // A pin brought back to its exact old place leaves no empty step in the undo history.
    if (unitless == stored.getUnitlessCoordinate())
        return;
    const std::optional<ModelSetup> before = capture();
    m_busy = true;
    (void)model->removeSurveyPoint(stored.getLabel());
    // The point is replaced by removing and adding it. Its label and reference coordinate are
    // kept, so dragging changes where the point sits on the model but not the real-world values
    // typed for it.
    model->addSurveyPoint(Mavix::Objects::SurveyPoint(stored.getLabel(), unitless, stored.getReferenceCoordinate()));
    m_busy = false;
    record(before);
    (void)onExecuteAsync(true);
    onSurveyPointSelected(stored.getLabel());
}

bool SurveyPointCommand::addSurveyPointAt(const Vec3& point, const Vec3& normal)
{
    Mavix::Objects::IQVMNode* model = mainModel();
    // m_busy also turns away a second call that arrives while a point is still being added.
    if (model == nullptr || m_busy)
        return false;
    m_busy = true;
    resetPinColors();
    std::wstring label;
    // Counts upwards until a label is free: with "Point 1" and "Point 2" already present, a fresh
    // counter ends at "Point 3". The counter runs on through the run, so the number of a deleted
    // point is not handed out again until the next opening or a reset.
    do {
        label = L"Point " + std::to_wstring(++m_counter);
    } while (m_pins.count(label) != 0);
    const std::optional<ModelSetup> before = capture();
    ADevMatrix inverse = model->getTransformMatrix();
    (void)inverse.Invert();
    // The place hit is stored twice: through the inverse transform as the unitless coordinate, and
    // unchanged as the first reference coordinate, which can be edited in the table later.
    model->addSurveyPoint(Mavix::Objects::SurveyPoint(label, ToVec3(inverse.TransformPoint(ToHwx(point))), point));
    record(before);
    m_busy = false;
    (void)onExecuteAsync(true);
    // The refresh has just set the pin's direction from a pick at its position; the normal of the
    // actual click takes precedence over that.
    if (auto pin = m_pins.find(label); pin != m_pins.end() && normal.length() > 0.0f)
        pin->second->setDirection(ToHwx(normal));
    if (m_panel && m_addMode)
        emit m_panel->add_refpoint_button_click();
    return true;
}

void SurveyPointCommand::onSurveyPointEdited(std::wstring oldLabel, std::wstring newLabel, Hwx::float3 values)
{
    Mavix::Objects::IQVMNode* model = mainModel();
    if (model == nullptr)
        return;
    resetPinColors();
    if (m_pins.count(oldLabel) == 0)
        return;
    const QString o = Trimmed(oldLabel);
    const QString n = Trimmed(newLabel);
    const QString centre = QString::fromStdWString(SurveyPointFlyout::CenterLabel());
    // A name counts as taken when another point has it. Changing just the case or the outer spaces
    // of a point's own name is allowed, since both spellings compare as equal.
    const bool taken = QString::compare(o, n, Qt::CaseInsensitive) != 0 && m_pins.count(n.toStdWString()) != 0;
    if (o.compare(centre, Qt::CaseInsensitive) == 0 || n.compare(centre, Qt::CaseInsensitive) == 0 || n.isEmpty()
        || taken) {
        // A refused edit changes nothing in the model, and filling the table again replaces the
        // rejected text with the stored values.
        updatePointTable();
        return;
    }
    const Ostrel::Veridane::Common::UnitType unit = model->getUnit();
    // Typed values are in the model's unit while reference coordinates are kept in millimetres:
    // 2.5 in a model measured in centimetres is stored as 25.
    const auto toMillimetres = [unit](float v) {
        return float(Ostrel::Veridane::Common::QVUnitService::convertUnits(double(v), unit,
                                                                           Ostrel::Veridane::Common::UT_Millimeter, 1));
    };
    const Vec3 reference(toMillimetres(values.x), toMillimetres(values.y), toMillimetres(values.z));
    // The model is asked with the pin's own spelling, as the label from the table may have matched
    // with different case or spaces.
    const std::wstring oldKey = m_pins.find(oldLabel)->second->getLabel();
    Mavix::Objects::SurveyPoint stored(oldKey, reference);
    if (!model->getSurveyPoint(stored)) {
        updatePointTable();
        return;
    }
    const std::optional<ModelSetup> before = capture();
    m_busy = true;
    (void)model->removeSurveyPoint(oldKey);
    // Just the label and the reference coordinate change. The unitless coordinate is taken over
    // from the stored point, so the pin does not move.
    model->addSurveyPoint(Mavix::Objects::SurveyPoint(n.toStdWString(), stored.getUnitlessCoordinate(), reference));
    m_busy = false;
    record(before);
    (void)onExecuteAsync(true);
    if (auto pin = m_pins.find(n.toStdWString()); pin != m_pins.end())
        moveWidgetsTo(pin->second->getPosition());
}

void SurveyPointCommand::onValueRefused()
{
    if (Kvl::UiToolkit::MeshViewController* controller = getViewController())
        controller->showNotification(Kvl::Resource::String::SURVEY_POINT_NOT_A_NUMBER_TEXT,
                                     Kvl::UiBase::ENotificationFadeOption_FadeInFadeOut, kRefusalInterval, false);
}

void SurveyPointCommand::on_del_refpoint_button_clicked(std::wstring label)
{
    Mavix::Objects::IQVMNode* model = mainModel();
    const auto pin = m_pins.find(label);
    // The centre has a pin and a row but is no point of the model, so it cannot be deleted.
    if (model == nullptr || pin == m_pins.end() || pin->second == m_centrePin)
        return;
    const std::optional<ModelSetup> before = capture();
    m_busy = true;
    (void)model->removeSurveyPoint(pin->second->getLabel());
    m_busy = false;
    record(before);
    (void)onExecuteAsync(true);
    // The widgets may have been standing on the deleted pin, so they return to the centre of the
    // bounds.
    moveWidgetsTo(boundsCentre());
}

void SurveyPointCommand::resetCoordinateSystem()
{
    Mavix::Objects::IQVMNode* model = mainModel();
    if (model == nullptr)
        return;
    // An unfinished drag is recorded first, as a step of its own; otherwise its start would later
    // be recorded over the reset.
    flushDrag();
    const std::optional<ModelSetup> before = capture();
    m_busy = true;
    // The points are removed between one capture and one record, so a single undo brings them all
    // back. The model's placement is not touched.
    for (const Mavix::Objects::SurveyPoint& point : model->getSurveyPoints())
        (void)model->removeSurveyPoint(point.getLabel());
    m_busy = false;
    record(before);
    (void)onExecuteAsync(true);
    // Same unit, factor 1: no geometry change, but every length shown
    // (information panel, bounds) hears of the model again.
    model->setUnit(1.0, 1.0, model->getUnit());
    moveWidgetsTo(boundsCentre());
    // With the points gone, numbering starts again at "Point 1".
    m_counter = 0;
}

void SurveyPointCommand::onReset()
{
    const int answer = Kvl::UiBase::TaskDialog::showWarningMessage(
        getView(), Kvl::Resource::String::SURVEY_POINT_RESET_QUESTION_TEXT,
        Kvl::Resource::String::SURVEY_POINT_RESET_DETAIL_TEXT, Kvl::UiToolkit::EDialogButtons_NoYes);
    if (answer == Kvl::UiToolkit::EDialogResult_Yes)
        resetCoordinateSystem();
}

void SurveyPointCommand::transformSurveyPoints(const ADevMatrix& m)
{
    Mavix::Objects::IQVMNode* model = mainModel();
    if (model == nullptr)
        return;
    m_busy = true;
    // Taken by value because the loop changes the point before adding it again. Just the reference
    // coordinate is multiplied: the unitless one is relative to the model and has already followed
    // it. Callers therefore move the model first and pass the same movement here.
    for (Mavix::Objects::SurveyPoint point : model->getSurveyPoints()) {
        (void)model->removeSurveyPoint(point.getLabel());
        point.setReferenceCoordinate(ToVec3(m.TransformPoint(ToHwx(point.getReferenceCoordinate()))));
        model->addSurveyPoint(point);
    }
    m_busy = false;
    updatePinsFromModel();
}

void SurveyPointCommand::on_snaptoorigin_button_clicked()
{
    Mavix::Objects::IQVMNode* model = mainModel();
    if (model == nullptr)
        return;
    flushDrag();
    const std::optional<ModelSetup> before = capture();
    Hwx::vec3<float> t = -ToHwx(model->getPosition());
    if (m_translateWidget) {
        // The translate widget marks the point to bring to the origin: the last selected pin, or
        // the centre of the bounds. At (10,20,5) the offset is (-10,-20,-5), and the widgets are
        // moved by it too so that they stay on that point. Without the widget the model's position
        // is used.
        t = -m_translateWidget->getPosition();
        m_translateWidget->translateBy(t);
    }
    if (m_rotateWidget)
        m_rotateWidget->translateBy(t);
    model->translate(Hwx::float3(t.x, t.y, t.z));
    transformSurveyPoints(ADevMatrix::Translation(t));
    // Recorded after both the model and its points have moved, so one undo takes back the two
    // together.
    record(before);
}

void SurveyPointCommand::rotateQuarter(const Vec3& axis)
{
    Mavix::Objects::IQVMNode* model = mainModel();
    if (model == nullptr)
        return;
    flushDrag();
    const std::optional<ModelSetup> before = capture();
    // The turn is about the place where the widget stands, and the model and the reference
    // coordinates use the same line and angle. Different lines would pull the points away from the
    // model.
    const Hwx::vec3<float> centre = m_rotateWidget ? m_rotateWidget->getPosition() : ToHwx(model->getPosition());
    const Hwx::Objects::XLine<float> line(centre, ToHwx(axis));
    model->rotate(kQuarterTurn, line);
    transformSurveyPoints(ADevMatrix(Mavix::Objects::Matrix4<float>::Rotation(line, kQuarterTurn)));
    record(before);
}

void SurveyPointCommand::on_rotateX_button_clicked()
{
    rotateQuarter(Vec3::XAxis);
}

void SurveyPointCommand::on_rotateY_button_clicked()
{
    rotateQuarter(Vec3::YAxis);
}

void SurveyPointCommand::on_rotateZ_button_clicked()
{
    rotateQuarter(Vec3::ZAxis);
}

void SurveyPointCommand::on_transformwidget_button_clicked(bool checked)
{
    for (Kvl::UiWidget::IWidget3D* widget : {static_cast<Kvl::UiWidget::IWidget3D*>(m_rotateWidget.get()),
                                             static_cast<Kvl::UiWidget::IWidget3D*>(m_translateWidget.get())})
        if (widget != nullptr)
            widget->setVisible(checked);
    for (Kvl::UiWidget::IWidget3D* widget : {static_cast<Kvl::UiWidget::IWidget3D*>(m_rotateWidget.get()),
                                             static_cast<Kvl::UiWidget::IWidget3D*>(m_translateWidget.get())})
        if (widget != nullptr)
            widget->setInteractive(checked);
    if (!checked)
        onSurveyPointSelected(std::wstring());
}

void SurveyPointCommand::onWidgetAxisRotate(float radians, Hwx::Objects::XLine<float> axis)
{
    Mavix::Objects::IQVMNode* model = mainModel();
    if (model == nullptr)
        return;
    // The state is captured at the first movement of a drag and kept through the later ones. Each
    // call turns the model a little further, and onWidgetDragEnded records them all as one step
    // from this state.
    if (!m_dragBefore)
        m_dragBefore = capture();
    model->rotate(radians, axis);
    transformSurveyPoints(ADevMatrix(Mavix::Objects::Matrix4<float>::Rotation(axis, radians)));
}

void SurveyPointCommand::onWidgetAxisTranslate(const Hwx::float3& offset)
{
    Mavix::Objects::IQVMNode* model = mainModel();
    if (model == nullptr)
        return;
    // Shares m_dragBefore with the rotation, so whichever widget moves first sets the start of the
    // step.
    if (!m_dragBefore)
        m_dragBefore = capture();
    model->translate(offset);
    transformSurveyPoints(ADevMatrix::Translation(offset));
}

void SurveyPointCommand::onWidgetScale(float factor, Hwx::float3 centre)
{
    Mavix::Objects::IQVMNode* model = mainModel();
    // Zero would flatten the model to a point and a negative factor would mirror it. NaN and
    // infinity are refused as well, before anything is captured.
    if (model == nullptr || !std::isfinite(factor) || !(factor > 0.0f))
        return;
    const std::optional<ModelSetup> before = capture();
    model->scale(factor);
    transformSurveyPoints(ADevMatrix(
        Mavix::Objects::Matrix4<float>::Scale(Vec3(factor, factor, factor), Vec3(centre.x, centre.y, centre.z))));
    record(before);
}

void SurveyPointCommand::on_add_refpoint_button_clicked(bool checked)
{
    m_addMode = checked;
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    // Dropped on each call and made again when adding is switched on, so turning the mode off or
    // on twice leaves no stray preview behind.
    m_previewPin.reset();
    if (checked) {
        if (controller != nullptr && controller->getWidget3DHandler() != nullptr) {
            m_previewPin.reset(Kvl::UiWidget::SurveyPointWidget::createWidget3D(controller->getWidget3DHandler(),
                                                                                Mavix::Graphics::eSceneItemDisplayAid));
            if (m_previewPin) {
                m_previewPin->setScreenSize(pinScreenSize(), 1.0f);
                m_previewPin->setColor(ColorOf(kPreviewColor));
                // The preview sits under the cursor, so it must not take the mouse input meant for
                // the model.
                m_previewPin->setInteractive(false);
            }
        }
        if (getView() != nullptr)
            getView()->setCursor(m_pickCursor);
        if (controller != nullptr)
            controller->showNotification(Kvl::Resource::String::SURVEY_POINT_ADD_HINT_TEXT,
                                         Kvl::UiBase::ENotificationFadeOption(3), kHintInterval, true);
    } else {
        if (getView() != nullptr)
            getView()->unsetCursor();
        if (controller != nullptr)
            controller->hideNotification();
    }
}

bool SurveyPointCommand::pick(const QMouseEvent* event, Vec3& point, Vec3& normal)
{
    // A null event or a run without a pick tool counts as a miss, which lets the callers pass
    // their event on untested.
    if (m_pickTool == nullptr || event == nullptr)
        return false;
    return m_pickTool->pickPointAndNormal(float(event->pos().x()), float(event->pos().y()), point, normal, true);
}

bool SurveyPointCommand::mouseMove(QMouseEvent* event)
{
    // A pin being dragged comes before everything else and consumes the move. The other path
    // returns false, so moves go on to whoever else handles them.
    if (m_pinDrag && event != nullptr) {
        if (event->buttons().testFlag(Qt::LeftButton)) {
            dragPin(event);
            return true;
        }
        m_pinDrag.reset(); // the release went elsewhere
    }
    // No picking while the camera moves: the result would be out of date at once, and each pick
    // costs time during an orbit.
    if (m_cameraMoving || getViewController() == nullptr || getCameraController() == nullptr || getScene3D() == nullptr
        || !m_panel)
        return false;
    Vec3 point, normal;
    const bool hit = pick(event, point, normal);
    // Reported on a miss too, with hit false, so the panel can tell that the cursor has left the
    // model.
    m_panel->showCursorCoordinates(point, hit);
    if (hit && m_addMode && m_previewPin) {
        m_previewPin->setPosition(ToHwx(point));
        m_previewPin->setDirection(ToHwx(normal));
    }
    return false;
}

bool SurveyPointCommand::mousePress(QMouseEvent* event)
{
    if (event == nullptr || !m_addMode || event->button() != Qt::LeftButton || mainModel() == nullptr
        || getCameraController() == nullptr)
        return false;
    Vec3 point, normal;
    // A press beside the model is not consumed and stays available for other uses, while add mode
    // remains on.
    if (!pick(event, point, normal))
        return false;
    return addSurveyPointAt(point, normal);
}

void SurveyPointCommand::cameraOperationBegan(const Vistrel::CameraParameters&)
{
    // Stays set until cameraOperationEnded; in between, mouseMove still serves a pin drag but does
    // no picking for the cursor display or the preview.
    m_cameraMoving = true;
}

void SurveyPointCommand::cameraOperationEnded(const Vistrel::CameraParameters&)
{
    m_cameraMoving = false;
}

} // namespace Kvl::AppEdit
