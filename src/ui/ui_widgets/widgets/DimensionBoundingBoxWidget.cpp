/*
 * Fits a unit box node and three text labels to a model's bounds. updateToBox drives it all: it
 * replaces the box's transform, sizes the text from the shortest edge, writes the lengths and
 * lastly places the labels, whose positions depend on their finished text. Box, text and fill
 * colours are also kept in members, so resetColor can put them back after the nodes have been
 * recoloured. The nodes are made in init, which must run before the other methods use them.
 */
#include "DimensionBoundingBoxWidget.h"

#include <Hwx/Objects/ADevMatrix.h>
#include <Mavix/Graphics/QvmTextNode.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>
#include <common_res/String.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace Kvl::UiWidget {

using Mavix::Graphics::QvmTextNode;
using Ostrel::Veridane::Common::UnitType;
using Vec3 = Hwx::vec3<float>;

namespace {

// 0.05 in single precision, widened.
constexpr double kTextScalePerLength = double(0.05f);
// Keeps a flat box's transform invertible; far below anything drawn.
constexpr float kFlatLength = 1e-6f;

struct LabelAxis {
    const wchar_t* prefix;
    Vec3 xDirection, yDirection;
};

// Indexed 0 to 2 for X, Y and Z, the same order as m_labels and the lengths in updateToBox. The Y
// and Z texts run towards the negative axis, which is why placeLabels measures them from the
// maximum end.
const LabelAxis kLabelAxes[3] = {
    {L"X  ", {1, 0, 0}, {0, 1, 0}},
    {L"Y  ", {0, -1, 0}, {1, 0, 0}},
    {L"Z  ", {0, 0, -1}, {1, 0, 0}},
};

QString UnitText(UnitType unit)
{
    namespace Str = Kvl::Resource::String;
    switch (unit) {
    case Ostrel::Veridane::Common::UT_Meter: return Str::UNIT_METER_LABEL_TEXT;
    case Ostrel::Veridane::Common::UT_Inch: return Str::UNIT_INCH_LABEL_TEXT;
    case Ostrel::Veridane::Common::UT_Centimeter: return Str::UNIT_CENTIMETER_LABEL_TEXT;
    case Ostrel::Veridane::Common::UT_Micrometer: return Str::UNIT_MICROMETER_LABEL_TEXT;
    default: return Str::UNIT_MILLIMETER_LABEL_TEXT;
    }
}

// Rounds to one decimal, so 120.46 mm is written as 120.5 after the prefix. The stream takes the
// global C++ locale, which therefore decides the decimal separator.
QString LengthText(const wchar_t* prefix, double millimetres, UnitType unit)
{
    const double value = Ostrel::Veridane::Common::QVUnitService::convertUnits(
        millimetres, Ostrel::Veridane::Common::UT_Millimeter, unit, 1);
    std::wostringstream text;
    text << std::fixed << std::setprecision(1) << prefix << value << L" " << UnitText(unit).toStdWString();
    return QString::fromStdWString(text.str());
}

} // namespace

DimensionBoundingBoxWidget* DimensionBoundingBoxWidget::createWidget3D(Widget3DEventHandler* handler,
                                                                       Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new DimensionBoundingBoxWidget(handler, sceneItemType));
}

DimensionBoundingBoxWidget::DimensionBoundingBoxWidget(Widget3DEventHandler* handler,
                                                       Mavix::Graphics::SceneItemType sceneItemType)
    : IWidget3D(handler, sceneItemType)
{}

void DimensionBoundingBoxWidget::init()
{
    m_box = QvmBoxNode::createGraphicsNode();
    addGraphicsNode(m_box);
    m_box->ReleaseRef(); // the node list holds it
    for (int axis = 0; axis < 3; ++axis) {
        QvmTextNode* label = QvmTextNode::createGraphicsNode();
        // Only a starting value: updateToBox replaces it with one that suits the box.
        label->setScale(1.0f);
        label->setFont(QStringLiteral("Arial"));
        // Flat along its edge: the text scale is in scene units, so the labels grow with the box.
        label->setXYDirections(kLabelAxes[axis].xDirection, kLabelAxes[axis].yDirection);
        addGraphicsNode(label);
        label->ReleaseRef();
        m_labels[axis] = label;
    }
}

bool DimensionBoundingBoxWidget::mouseDown(const Widget3DMouseEvent&)
{
    return false;
}

Hwx::Objects::ADevMatrix DimensionBoundingBoxWidget::mouseMove(const Widget3DMouseEvent& event)
{
    if (!m_pressEvent || event.buttons() == Qt::NoButton)
        return Hwx::Objects::ADevMatrix::Identity();
    return IWidget3D::mouseMove(event);
}

Hwx::Objects::ADevMatrix DimensionBoundingBoxWidget::mouseUp(const Widget3DMouseEvent&)
{
    return Hwx::Objects::ADevMatrix::Identity();
}

void DimensionBoundingBoxWidget::updateToBox(const Mavix::Objects::Box<double>& box, UnitType unit,
                                             double offsetFromMin)
{
    m_offsetFromMin = offsetFromMin;
    const Vec3 lengths(float(box.xLength()), float(box.yLength()), float(box.zLength()));
    const auto centre = box.center();

    // Undo the previous fit, then scale the unit box to the lengths and move it to the centre.
    Hwx::Objects::ADevMatrix previous = m_box->getLocalMatrix();
    // transformBy adds to the transform already there, so the old one has to be cancelled first;
    // otherwise each update would scale and shift the box on top of the last fit.
    if (previous.Invert())
        m_box->transformBy(previous);
    // A 100 x 50 x 0 box is drawn 1e-6 thick. With a zero scale the next update could not invert
    // the matrix and would leave the old fit in place. The label still shows the true 0.0, as it
    // reads the box and not these values.
    const Vec3 drawn(std::max(lengths.x, kFlatLength), std::max(lengths.y, kFlatLength),
                     std::max(lengths.z, kFlatLength));
    // Scaling has to act before the move. For a length of 100 centred at 50, the other order would
    // scale the centre too and put it at 5000.
    m_box->transformBy(Hwx::Objects::ADevMatrix::Multiply(
        Hwx::Objects::ADevMatrix::Scale(drawn),
        Hwx::Objects::ADevMatrix::Translation(Vec3(float(centre.x), float(centre.y), float(centre.z)))));

    // The shortest edge sets the text size for all three labels: a 100 x 50 x 20 box gives 20 *
    // 0.05 = 1.0.
    const double smallest = std::min({box.xLength(), box.yLength(), box.zLength()});
    setTextScale(float(smallest * kTextScalePerLength));
    const double axisLengths[3] = {box.xLength(), box.yLength(), box.zLength()};
    for (int axis = 0; axis < 3; ++axis)
        m_labels[axis]->setText(LengthText(kLabelAxes[axis].prefix, axisLengths[axis], unit));
    // Must follow the new scale and texts, since the placement reads each label's measured length
    // and height.
    placeLabels(box);
}

// Slides each label along the part of its edge that the text leaves free. For an X edge from 0 to
// 100 and a text 20 long, 80 is free: offset 0 starts it at 80, 0.5 at 40 and 1 at 0. A Y label on
// the same range starts at 100, 60 or 20 and runs downwards, so it covers the same stretch.
void DimensionBoundingBoxWidget::placeLabels(const Mavix::Objects::Box<double>& box)
{
    const double offset = m_offsetFromMin;
    const auto& lo = box.min;
    const auto& hi = box.max;
    auto place = [](QvmTextNode* label, double x, double y, double z) {
        label->setPosition(Vec3(float(x), float(y), float(z)));
    };
    QvmTextNode* x = m_labels[0];
    QvmTextNode* y = m_labels[1];
    QvmTextNode* z = m_labels[2];
    place(x, lo.x + (box.xLength() - x->getXLength()) * (1.0 - offset), lo.y - x->getYLength() / 2.0, lo.z);
    place(y, lo.x, hi.y - (box.yLength() - y->getXLength()) * offset, lo.z - y->getYLength() / 2.0);
    place(z, lo.x - z->getYLength() / 2.0, lo.y, hi.z - (box.zLength() - z->getXLength()) * offset);
}

void DimensionBoundingBoxWidget::setBoxColor(const Mavix::Objects::Color4& color)
{
    m_boxColor = color;
    m_box->setColor(color);
}

void DimensionBoundingBoxWidget::setTextColor(const Mavix::Objects::Color4& color)
{
    m_textColor = color;
    for (QvmTextNode* label : m_labels)
        label->setColor(color);
}

// Does not move the labels, and the scale lasts only until the next updateToBox, which sets its
// own.
void DimensionBoundingBoxWidget::setTextScale(float scale)
{
    for (QvmTextNode* label : m_labels)
        label->setScale(scale);
}

// One plane is remembered, the latest passed in, and that is the one resetColor applies again.
// With the fill off, the colour argument is ignored.
void DimensionBoundingBoxWidget::setFillWithColor(QvmBoxNode::Plane plane, bool on, const Hwx::vec4<float>& color)
{
    m_fillOn = on;
    m_fillPlane = plane;
    if (on)
        m_fillColor = Mavix::Objects::Color4{color.x, color.y, color.z, color.w};
    applyFill();
}

void DimensionBoundingBoxWidget::applyFill()
{
    m_box->setFillWithColor(m_fillPlane, m_fillOn, m_fillColor);
}

double DimensionBoundingBoxWidget::getOffsetFromMin() const
{
    return m_offsetFromMin;
}

void DimensionBoundingBoxWidget::resetColor()
{
    setBoxColor(m_boxColor);
    setTextColor(m_textColor);
    // The face keeps the fill colour it was given, not the box colour.
    applyFill();
}

QvmBoxNode* DimensionBoundingBoxWidget::boxNode() const
{
    return m_box;
}

QvmTextNode* DimensionBoundingBoxWidget::label(int axis) const
{
    return axis >= 0 && axis < 3 ? m_labels[axis] : nullptr;
}

} // namespace Kvl::UiWidget
