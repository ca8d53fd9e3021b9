/*
 * Draws a cast shadow image as one textured, unlit quad. setShadow stores the image and requests
 * an update, and buildGeometry turns whatever image is stored when it runs into the content of
 * geometry slot 0.
 */
#include "GroundShadowNode.h"

#include <Hwx/Graphics/ARenderNode.h>

namespace Kvl::UiToolkit {

using Hwx::Graphics::ARenderNode;

GroundShadowNode* GroundShadowNode::createGraphicsNode()
{
    auto* node = new GroundShadowNode;
    // This reference is not released here, so it passes to the caller together with the pointer.
    node->AddRef();
    node->init();
    return node;
}

GroundShadowNode::GroundShadowNode()
{
    participateInLighting(false);
    setPickable(false);
    setDoubleSided(true);
}

GroundShadowNode::~GroundShadowNode() = default;

const char* GroundShadowNode::ClassName() const
{
    return "GroundShadowNode";
}

void GroundShadowNode::setShadow(const Mavix::Graphics::GroundShadowImage& shadow)
{
    m_shadow = shadow;
    update();
}

const Mavix::Graphics::GroundShadowImage& GroundShadowNode::shadow() const
{
    return m_shadow;
}

// The texture's row 0 lies at minV: its corners take t = 0.
void GroundShadowNode::buildGeometry()
{
    // The darkness is in the image; white leaves it as it is.
    ownRenderNode(0)->setColor(Hwx::vec4<float>{1, 1, 1, 1});
    // An image without pixels or with an empty side clears the slot, which also removes a shadow
    // drawn earlier.
    if (!m_shadow.rgba || m_shadow.width <= 0 || m_shadow.height <= 0) {
        setOwnGeometry(0, nullptr);
        return;
    }
    auto g = std::make_shared<ARenderNode::Geometry>();
    g->primitive = ARenderNode::Geometry::Triangles;
    const float u0 = m_shadow.minU, u1 = m_shadow.maxU(), v0 = m_shadow.minV, v1 = m_shadow.maxV();
    // With u from -2 to 2 and v from -1 to 1 the corners are (-2,-1), (2,-1), (2,1), (-2,1),
    // counter-clockwise seen from +Z. The uvs below follow the same corner order.
    g->positions = {{u0, v0, 0}, {u1, v0, 0}, {u1, v1, 0}, {u0, v1, 0}};
    g->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    g->normals.assign(4, Hwx::vec3<float>(0, 0, 1));
    // Two triangles share the diagonal from corner 0 to corner 2 and keep the winding that matches
    // the +Z normal.
    g->indices = {0, 1, 2, 0, 2, 3};
    g->rgba = m_shadow.rgba;
    g->textureWidth = m_shadow.width;
    g->textureHeight = m_shadow.height;
    setOwnGeometry(0, g);
}

} // namespace Kvl::UiToolkit
