/*
 * Assembles an arrow from three child nodes: a line for the shaft, and a filled disc and a cone
 * for the head. The factories construct the node, take the creator's reference and run init, which
 * adds the parts and then colours the group. Direction and place are left to the caller, as the
 * geometry is fixed along local Z.
 */
#include "QvmArrowNode.h"

#include "NodeColors.h"
#include "NodeCreation.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmConeNode.h>
#include <Mavix/Graphics/QvmLineSegmentNode.h>

namespace Kvl::UiWidget {

using namespace Mavix::Graphics;

namespace {
int g_liveArrows = 0;
// Shared by the disc and the cone, so that both parts of the head stay equally wide.
constexpr float kHeadRadius = 0.075f;
constexpr float kHeadHeight = 0.15f;
} // namespace

const Hwx::Objects::Intern& QvmArrowNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmArrowNode");
    return id;
}

// The caller owns one reference to the result and must release it or hand it on, as AdoptChild
// does.
QvmArrowNode* QvmArrowNode::createGraphicsNode()
{
    return NodeCreation::Initialised(new QvmArrowNode);
}

QvmArrowNode* QvmArrowNode::createAndAddGraphicsNode(IScene* scene, SceneItemType type)
{
    return NodeCreation::InScene(&QvmArrowNode::createGraphicsNode, scene, type);
}

int QvmArrowNode::NetObjectCount()
{
    return g_liveArrows;
}

void QvmArrowNode::IncreaseNetObjectCount()
{
    ++g_liveArrows;
}

void QvmArrowNode::DecreaseNetObjectCount()
{
    --g_liveArrows;
}

const char* QvmArrowNode::ClassName() const
{
    return "QvmArrowNode";
}

void* QvmArrowNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGroupNode::GetInterface(key);
}

QvmArrowNode::QvmArrowNode()
{
    IncreaseNetObjectCount();
}

QvmArrowNode::~QvmArrowNode()
{
    DecreaseNetObjectCount();
}

void QvmArrowNode::init()
{
    QvmGroupNode::init();
    const Hwx::vec3<float> tip(0.0f, 0.0f, 1.0f);

    QvmLineSegmentNode* shaft = QvmLineSegmentNode::createGraphicsNode();
    shaft->setStartPoint({0.0f, 0.0f, 0.0f});
    shaft->setEndPoint(tip);
    // Added without a position, the shaft is drawn but not picked; the disc and the cone below are
    // placed at the tip and can be picked.
    NodeCreation::AdoptChild(*this, shaft);

    QvmCircleNode* base = QvmCircleNode::createGraphicsNode();
    base->setRadius(kHeadRadius);
    base->setFillable(true);
    NodeCreation::AdoptChild(*this, base, tip);

    QvmConeNode* head = QvmConeNode::createGraphicsNode();
    head->setRadius(kHeadRadius);
    head->setHeight(kHeadHeight);
    NodeCreation::AdoptChild(*this, head, tip);

    setColor(NodeColors::WidgetBlue());
}

} // namespace Kvl::UiWidget
