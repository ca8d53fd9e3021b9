/*
 * Builds a three-axis marker as a scene group: init adds one subgroup per axis, holding an arrow
 * and a letter, from a table of directions, label placements and colours. Ownership runs down the
 * tree through AdoptChild, so the label pointers kept here own nothing and serve to switch the
 * letters on and off. The factories run init before handing a node out, and a shared counter
 * follows construction and destruction.
 */
#include "CoordinateAxesNode.h"

#include "NodeColors.h"
#include "NodeCreation.h"
#include "QvmArrowNode.h"

namespace Kvl::UiWidget {

using namespace Mavix::Graphics;
using Vec3 = Hwx::vec3<float>;

namespace {

int g_liveAxes = 0;

constexpr float kLabelScale = 0.1f;

// One row of the table: labelX is the direction the letter runs in, labelY its up direction, and
// rgb the inner part of a style colour text.
struct Axis {
    Vec3 direction;
    const char* letter;
    Vec3 labelX, labelY, labelPosition;
    const char* rgb;
};

// Each letter sits level with the end of its shaft and 0.1 to the side, clear of the line.
const Axis kAxes[3] = {
    {{1, 0, 0}, "X", {1, 0, 0}, {0, 1, 0}, {1, -0.1f, 0}, "255,138,138"},
    {{0, 1, 0}, "Y", {0, 1, 0}, {0, 0, 1}, {0, 1, -0.1f}, "177,205,173"},
    {{0, 0, 1}, "Z", {1, 0, 0}, {0, 0, 1}, {-0.1f, 0, 1}, "141,189,205"},
};

QvmTextNode* AddAxis(QvmGroupNode& axes, const Axis& axis)
{
    QvmGroupNode* group = QvmGroupNode::createGraphicsNode();

    QvmArrowNode* arrow = QvmArrowNode::createGraphicsNode();
    arrow->setPosition({0.0f, 0.0f, 0.0f});
    arrow->setZDirection(axis.direction);
    NodeCreation::AdoptChild(*group, arrow);

    QvmTextNode* label = QvmTextNode::createGraphicsNode();
    label->setFont(QStringLiteral("Arial"));
    label->setScale(kLabelScale);
    label->setText(QString::fromLatin1(axis.letter));
    label->setXYDirections(axis.labelX, axis.labelY);
    NodeCreation::AdoptChild(*group, label, axis.labelPosition);

    // The arrow's own init chose the widget blue; the axis colour is set once the group holds both
    // children. The X row gives "rgba(255,138,138,100%)".
    group->setColor(
        NodeColors::FromStyle(QStringLiteral("rgba(") + QString::fromLatin1(axis.rgb) + QStringLiteral(",100%)")));
    NodeCreation::AdoptChild(axes, group);
    return label;
}

} // namespace

const Hwx::Objects::Intern& CoordinateAxesNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("CoordinateAxesNode");
    return id;
}

CoordinateAxesNode* CoordinateAxesNode::createGraphicsNode()
{
    return NodeCreation::Initialised(new CoordinateAxesNode);
}

// Also returns null for a scene that is not a QvmScene. On success the caller still holds the
// creator's reference.
CoordinateAxesNode* CoordinateAxesNode::createAndAddGraphicsNode(IScene* scene, SceneItemType type)
{
    return NodeCreation::InScene(&CoordinateAxesNode::createGraphicsNode, scene, type);
}

int CoordinateAxesNode::NetObjectCount()
{
    return g_liveAxes;
}

void CoordinateAxesNode::IncreaseNetObjectCount()
{
    ++g_liveAxes;
}

void CoordinateAxesNode::DecreaseNetObjectCount()
{
    --g_liveAxes;
}

const char* CoordinateAxesNode::ClassName() const
{
    return "CoordinateAxesNode";
}

void* CoordinateAxesNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGroupNode::GetInterface(key);
}

CoordinateAxesNode::CoordinateAxesNode()
{
    IncreaseNetObjectCount();
}

CoordinateAxesNode::~CoordinateAxesNode()
{
    DecreaseNetObjectCount();
}

void CoordinateAxesNode::init()
{
    QvmGroupNode::init();
    m_xLabel = AddAxis(*this, kAxes[0]);
    m_yLabel = AddAxis(*this, kAxes[1]);
    m_zLabel = AddAxis(*this, kAxes[2]);
}

// Needs init to have run, since the label pointers are null until then; createGraphicsNode sees to
// that.
void CoordinateAxesNode::setAxesTextVisible(bool visible)
{
    for (QvmTextNode* label : {m_xLabel, m_yLabel, m_zLabel})
        label->setVisible(visible);
}

} // namespace Kvl::UiWidget
