/*
 * Draws a closed, unfilled rectangle over the scene through one polyline node. The node is created
 * by show(), gets its corners from draw() and is given back by release(), which the destructor
 * calls too. A null node pointer means not shown, and each method tests it first.
 */
#include "ZoomRectangle.h"

#include <Mavix/Graphics/QvmPolyline2dNode.h>
#include <common_res/Styles.h>
#include <common_util/Conversion.h>

namespace Kvl::UiToolkit {

namespace {

constexpr float kRectangleDepth = 0.01f;
constexpr float kRectangleWeight = 2.0f;
const char* const kRectangleColor = "rgba(220, 220, 220, 60%)";

} // namespace

ZoomRectangle::~ZoomRectangle()
{
    release();
}

void ZoomRectangle::show(Mavix::Graphics::QvmScene* scene)
{
    if (m_node != nullptr || scene == nullptr)
        return;
    m_node = Mavix::Graphics::QvmPolyline2dNode::createAndAddGraphicsNode(scene, Mavix::Graphics::eSceneItemDisplayAid);
    if (m_node == nullptr)
        return;
    m_node->setColor(Kvl::Utilities::Conversion::ToColor4(Kvl::Resource::Styles::ColorFromString(kRectangleColor)));
    m_node->setWeight(kRectangleWeight);
    // Closing the line adds the fourth edge, so draw() passes four points without repeating the
    // first.
    m_node->setClosed(true);
    m_node->setFillable(false);
}

void ZoomRectangle::draw(const QPoint& from, const QPoint& to)
{
    if (m_node == nullptr)
        return;
    const float x0 = float(from.x());
    const float y0 = float(from.y());
    const float x1 = float(to.x());
    const float y1 = float(to.y());
    // The two points are opposite corners in either order; going round the sides keeps the edges
    // from crossing.
    m_node->setPoints({Hwx::vec3<float>(x0, y0, kRectangleDepth), Hwx::vec3<float>(x0, y1, kRectangleDepth),
                       Hwx::vec3<float>(x1, y1, kRectangleDepth), Hwx::vec3<float>(x1, y0, kRectangleDepth)});
}

void ZoomRectangle::release()
{
    if (m_node == nullptr)
        return;
    m_node->ReleaseRef();
    // Null again, so a later show() can create a new node and the destructor does not release
    // twice.
    m_node = nullptr;
}

} // namespace Kvl::UiToolkit
