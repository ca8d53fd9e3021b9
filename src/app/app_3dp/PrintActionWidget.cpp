/*
 * Shows the printer's build volume in the 3D view and turns the user's drags and clicks into
 * changes of the model's placement. The manipulators' signals arrive at the slots, which pass
 * moves and rotations to the PrintTool, then read its bounds flags again and recolour the box.
 * Manipulators exist only in transform mode and the picker only in align-to-surface mode, so their
 * pointers also tell which mode is on. Nearly every step tests its pointers, because without a
 * controller or its widget handler no 3D widget is created.
 */
#include "PrintActionWidget.h"

#include "PrintTool.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/Box.h>
#include <Mavix/Objects/Color.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/Matrix4.h>
#include <ui_base/tool/EToolActivationButton.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/BrushSelection.h>
#include <ui_widgets/widgets/DimensionBoundingBoxWidget.h>
#include <ui_widgets/widgets/TargetScaleWidget.h>
#include <ui_widgets/widgets/ThreeAxisRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>

#include <QMouseEvent>
#include <QVector3D>

#include <algorithm>

namespace Kvl::App3dp {

using Kvl::UiWidget::QvmBoxNode;

namespace {

// 30 and 90 percent of 255, as the style sheets' percentages give them.
constexpr float kFaceAlpha = 76.0f / 255.0f;
// 90 percent of 255 is 229.5, cut down to a whole number as the 76 above is from 76.5.
constexpr float kTextAlpha = 229.0f / 255.0f;
constexpr float kRotateScale = 0.25f;
constexpr float kTranslateScale = 0.1f;
constexpr double kLabelOffset = 0.5;
constexpr float kLabelScale = 2.0f;
constexpr double kLabelShareOfVolume = 0.05;

Hwx::vec4<float> Rgba(int r, int g, int b, float alpha)
{
    return Hwx::vec4<float>{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, alpha};
}

Mavix::Objects::Color4 ToColor4(const Hwx::vec4<float>& c)
{
    Mavix::Objects::Color4 color;
    color.r = c.x;
    color.g = c.y;
    color.b = c.z;
    color.a = c.w;
    return color;
}

// The face of each bounds bit, in the box node's plane order.
struct FaceBit {
    QvmBoxNode::Plane plane;
    uint8_t bit;
};
// The bottom face is left out because the plate is filled by a rule of its own in
// UpdateBoundsColors.
constexpr FaceBit kSideFaces[] = {{QvmBoxNode::PlusX, eBoundsPlusX},
                                  {QvmBoxNode::MinusX, eBoundsMinusX},
                                  {QvmBoxNode::PlusY, eBoundsPlusY},
                                  {QvmBoxNode::MinusY, eBoundsMinusY},
                                  {QvmBoxNode::PlusZ, eBoundsTop}};

} // namespace

Hwx::vec4<float> PrintActionWidget::InBoundsColor()
{
    return Rgba(102, 174, 195, kFaceAlpha);
}

Hwx::vec4<float> PrintActionWidget::OutOfBoundsColor()
{
    return Rgba(255, 138, 138, kFaceAlpha);
}

PrintActionWidget::PrintActionWidget(PrintTool* tool, Kvl::UiToolkit::MeshViewController* controller, QObject* parent)
    : QObject(parent), m_tool(tool), m_controller(controller), m_boxColor(InBoundsColor())
{
    // Without a handler the object still works as a link to the tool, but m_box stays null and
    // transform mode creates nothing. The box gets its size later, from UpdateBuildVolume.
    m_handler = controller != nullptr ? controller->getWidget3DHandler() : nullptr;
    if (m_handler == nullptr)
        return;
    m_box = Kvl::UiWidget::DimensionBoundingBoxWidget::createWidget3D(m_handler, Mavix::Graphics::eSceneItemDisplayAid);
    if (m_box != nullptr) {
        m_box->setTextColor(ToColor4(Rgba(102, 174, 195, kTextAlpha)));
        m_box->setInteractive(false);
    }
}

// Leaving align mode pops the picker from the controller, so the controller must still be alive if
// that mode is on.
PrintActionWidget::~PrintActionWidget()
{
    delete m_box;
    deleteManipulators();
    SetAlignToSurfaceMode(false);
}

// The pointers are cleared as well as deleted, since isTransformMode and the update methods go by
// them. Deleting a widget also drops its signal connections.
void PrintActionWidget::deleteManipulators()
{
    delete m_scale;
    m_scale = nullptr;
    delete m_rotate;
    m_rotate = nullptr;
    delete m_translate;
    m_translate = nullptr;
}

void PrintActionWidget::SetTransformMode(bool on)
{
    // The old set goes first in either case, so switching on twice leaves one set of manipulators
    // and not two.
    deleteManipulators();
    if (!on || m_handler == nullptr)
        return;
    m_rotate = Kvl::UiWidget::ThreeAxisRotateWidget::createWidget3D(m_handler, Mavix::Graphics::eSceneItemManipulator);
    m_translate =
        Kvl::UiWidget::ThreeAxisTranslateWidget::createWidget3D(m_handler, Mavix::Graphics::eSceneItemManipulator);
    m_scale = Kvl::UiWidget::TargetScaleWidget::createWidget3D(m_handler, Mavix::Graphics::eSceneItemManipulator);
    if (m_rotate != nullptr)
        m_rotate->setDeformable(true);
    if (m_scale != nullptr && m_controller != nullptr && m_controller->getScene3D() != nullptr)
        m_scale->setTargetObject(m_controller->getScene3D()->getMainModel());
    // A drag of the translate widget is passed on to the other two, so that they travel with the
    // model; OnWidgetAxisTranslate does not reposition them itself.
    if (m_translate != nullptr) {
        if (m_scale != nullptr)
            connect(m_translate, &Kvl::UiWidget::IWidget3D::widgetTransform, m_scale,
                    &Kvl::UiWidget::IWidget3D::OnWidgetTransform);
        if (m_rotate != nullptr)
            connect(m_translate, &Kvl::UiWidget::IWidget3D::widgetTransform, m_rotate,
                    &Kvl::UiWidget::IWidget3D::OnWidgetTransform);
        connect(m_translate, &Kvl::UiWidget::ThreeAxisTranslateWidget::widgetThreeAxisTranslate, this,
                &PrintActionWidget::OnWidgetAxisTranslate);
    }
    if (m_rotate != nullptr)
        connect(m_rotate, &Kvl::UiWidget::ThreeAxisRotateWidget::widgetThreeAxisRotate, this,
                &PrintActionWidget::OnWidgetAxisRotate);
    if (m_scale != nullptr)
        connect(m_scale, &Kvl::UiWidget::TargetScaleWidget::widgetScale, this, &PrintActionWidget::OnWidgetScale);
    // The new widgets have no place or size yet; this puts them at the model's centre.
    UpdateWidgets();
}

void PrintActionWidget::SetAlignToSurfaceMode(bool on)
{
    if (on) {
        // A second call with on keeps the present picker. Pushing another would leave one tool
        // behind, as switching off pops only once.
        if (m_picker != nullptr || m_controller == nullptr || m_controller->getView() == nullptr)
            return;
        m_picker = std::make_shared<Kvl::UiToolkit::BrushSelection>(m_controller->getView());
        // The brush serves only to find the point under the cursor, which OnMouseRelease reads
        // from it.
        m_picker->EnableSelection(false);
        m_picker->SetBrushType(Mavix::Graphics::eBrushFaces);
        m_picker->SetBrushSize(0.0);
        m_picker->ShowHitPointNormal(true);
        m_controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, m_picker);
        return;
    }
    if (m_picker == nullptr)
        return;
    // The pop names the button and not the tool, so it counts on the picker still being the top
    // tool of the left button.
    if (m_controller != nullptr)
        (void)m_controller->popTool(Kvl::UiBase::EToolActivationButton_Left);
    m_picker.reset();
}

bool PrintActionWidget::OnMouseRelease(QMouseEvent* event)
{
    if (m_picker == nullptr || event == nullptr)
        return false;
    const bool left = event->button() == Qt::LeftButton;
    QVector3D point, normal;
    if (left && m_tool != nullptr && m_picker->GetLastHitPoint(point, normal, true)) {
        const Mavix::Objects::Vector3<double> p(point.x(), point.y(), point.z());
        const Mavix::Objects::Vector3<double> n(normal.x(), normal.y(), normal.z());
        // The normal is handed over reversed: a click on a face that looks up, (0,0,1), passes
        // (0,0,-1).
        m_tool->alignToSurface(p, -n);
        UpdateWidgets();
    }
    // A left release is used up even when it hit nothing, so it does not go on to other handlers
    // as a click.
    return left;
}

void PrintActionWidget::UpdateWidgets()
{
    if (m_tool == nullptr)
        return;
    const Mavix::Objects::Vector3<double> centre = m_tool->modelCentre();
    double sx = 0, sy = 0, sz = 0;
    m_tool->modelSize(sx, sy, sz);
    // The manipulators are sized by the model's shortest side: a 20 x 40 x 80 model gives the
    // rotate widget scale 5 and the translate widget scale 2.
    const float smallest = float(std::min({sx, sy, sz}));
    const Hwx::vec3<float> at(float(centre.x), float(centre.y), float(centre.z));
    if (m_rotate != nullptr) {
        m_rotate->setPosition(at);
        m_rotate->setScale(smallest * kRotateScale);
    }
    if (m_translate != nullptr) {
        m_translate->setPosition(at);
        m_translate->setScale(smallest * kTranslateScale);
    }
    UpdateBoundsColors(m_tool->boundsFlags());
    if (m_scale != nullptr)
        m_scale->UpdateWidget();
}

void PrintActionWidget::UpdateBuildVolume()
{
    if (m_tool == nullptr)
        return;
    double wx = 0, wy = 0, wz = 0, cx = 0, cy = 0, cz = 0;
    m_tool->buildVolumeSize(wx, wy, wz);
    m_tool->buildVolumeCentre(cx, cy, cz);
    // The tool gives centre and full size, the box wants two corners: a width of 200 around 0
    // becomes -100 to 100.
    const Mavix::Objects::Box<double> box(Mavix::Objects::Vector3<double>(cx - wx * 0.5, cy - wy * 0.5, cz - wz * 0.5),
                                          Mavix::Objects::Vector3<double>(cx + wx * 0.5, cy + wy * 0.5, cz + wz * 0.5));
    if (m_box != nullptr) {
        m_box->updateToBox(box, m_tool->unit(), kLabelOffset);
        // Letters are world units high: a fixed scale is unreadable once the
        // whole volume is in view, so they grow with the volume.
        const double smallest = std::min({wx, wy, wz});
        // A shortest side of 200 gives scale 10; one of 30 would give 1.5 and is raised to 2.
        m_box->setTextScale(std::max(kLabelScale, float(smallest * kLabelShareOfVolume)));
    }
    // The same placement can fit one printer and not another, so the colours are worked out again.
    UpdateWidgets();
}

void PrintActionWidget::UpdateBoundsColors(uint8_t flags)
{
    if (m_box == nullptr)
        return;
    // One crossed face is enough to recolour the whole box, but only the crossed sides are filled.
    // With just eBoundsTop set, the box and its top take the out-of-bounds colour and the other
    // sides stay unfilled.
    const Hwx::vec4<float> colour = flags != 0 ? OutOfBoundsColor() : InBoundsColor();
    for (const FaceBit& face : kSideFaces)
        m_box->setFillWithColor(face.plane, (flags & face.bit) != 0, colour);
    m_box->setBoxColor(ToColor4(colour));
    m_boxColor = colour;
    // The plate is always filled; it turns red only when the model goes through it.
    m_box->setFillWithColor(QvmBoxNode::MinusZ, true, (flags & eBoundsBottom) != 0 ? colour : InBoundsColor());
}

void PrintActionWidget::OnWidgetAxisTranslate(const Hwx::float3& translation)
{
    if (m_tool == nullptr)
        return;
    // The transform has to reach the tool before the flags are read, or the colours would show the
    // placement before the drag.
    m_tool->applyTransform(Hwx::Objects::ADevMatrix::Translation(Hwx::vec3<float>(translation)));
    UpdateBoundsColors(m_tool->boundsFlags());
    if (m_scale != nullptr)
        m_scale->UpdateWidget();
}

void PrintActionWidget::OnWidgetAxisRotate(float angle, const Hwx::Objects::XLine<float>& axis)
{
    if (m_tool == nullptr)
        return;
    m_tool->applyTransform(Hwx::Objects::ADevMatrix(Mavix::Objects::Matrix4<float>::Rotation(axis, angle)));
    UpdateBoundsColors(m_tool->boundsFlags());
    // After a rotation the scale widget is given the model node anew, where a move only refreshes
    // it.
    if (m_scale != nullptr)
        m_scale->setTargetObject(m_tool->modelNode());
}

// No factor arrives here and none is passed to the tool. The model's size has changed, so the
// other manipulators are placed and sized again and the bounds recoloured.
void PrintActionWidget::OnWidgetScale()
{
    UpdateWidgets();
}

} // namespace Kvl::App3dp
