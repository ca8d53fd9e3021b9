/*
 * Builds a wireframe unit cube from six hollow planes and lets a caller fill and colour them one
 * by one. A static table gives the centre and directions of each face, and init adds the planes in
 * table order. That order is a contract: setFillWithColor uses the Plane value directly as an
 * index into the children, so table, enum and child list must agree.
 */
#include "QvmBoxNode.h"

#include "NodeColors.h"
#include "NodeCreation.h"
#include "QvmHollowPlaneNode.h"

namespace Kvl::UiWidget {

using namespace Mavix::Graphics;
using Vec3 = Hwx::vec3<float>;

namespace {

int g_liveBoxes = 0;

// A face's x direction crossed with its y direction points out of the box: for MinusX, -Y cross Z
// is -X. Keep this when editing the table.
struct Face {
    Vec3 centre, xDirection, yDirection;
};

// Indexed by QvmBoxNode::Plane.
const Face kFaces[6] = {
    {{0.5f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{-0.5f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{0.0f, 0.5f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{0.0f, -0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{0.0f, 0.0f, 0.5f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {{0.0f, 0.0f, -0.5f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
};

} // namespace

const Hwx::Objects::Intern& QvmBoxNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmBoxNode");
    return id;
}

QvmBoxNode* QvmBoxNode::createGraphicsNode()
{
    return NodeCreation::Initialised(new QvmBoxNode);
}

QvmBoxNode* QvmBoxNode::createAndAddGraphicsNode(IScene* scene, SceneItemType type)
{
    return NodeCreation::InScene(&QvmBoxNode::createGraphicsNode, scene, type);
}

int QvmBoxNode::NetObjectCount()
{
    return g_liveBoxes;
}

void QvmBoxNode::IncreaseNetObjectCount()
{
    ++g_liveBoxes;
}

void QvmBoxNode::DecreaseNetObjectCount()
{
    --g_liveBoxes;
}

const char* QvmBoxNode::ClassName() const
{
    return "QvmBoxNode";
}

// The pointer comes back as void, so the caller must cast it to exactly the type whose key was
// asked for.
void* QvmBoxNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGroupNode::GetInterface(key);
}

QvmBoxNode::QvmBoxNode()
{
    IncreaseNetObjectCount();
}

QvmBoxNode::~QvmBoxNode()
{
    DecreaseNetObjectCount();
}

void QvmBoxNode::init()
{
    QvmGroupNode::init();
    for (const Face& face : kFaces) {
        QvmHollowPlaneNode* plane = QvmHollowPlaneNode::createGraphicsNode();
        plane->setXYDirections(face.xDirection, face.yDirection);
        plane->setFillable(false);
        plane->participateInLighting(false);
        NodeCreation::AdoptChild(*this, plane, face.centre);
    }
    setColor(NodeColors::WidgetBlue());
}

void QvmBoxNode::setFillWithColor(Plane plane, bool on, const Hwx::vec4<float>& color)
{
    const std::vector<QvmGraphicsNode*> faces = getChildNodes();
    // The sign test comes first because a negative value would turn into a huge size_t. The upper
    // bound is the actual child count.
    if (plane < 0 || size_t(plane) >= faces.size())
        return;
    // Asking by key proves the child's type before the static_cast below relies on it.
    void* face = faces[size_t(plane)]->GetInterface(QvmHollowPlaneNode::InterfaceID());
    if (face == nullptr)
        return;
    auto* hollow = static_cast<QvmHollowPlaneNode*>(face);
    hollow->setFillable(on);
    // The colour is applied even when on is false, so it also recolours a bare outline.
    hollow->setColor(color);
}

} // namespace Kvl::UiWidget
