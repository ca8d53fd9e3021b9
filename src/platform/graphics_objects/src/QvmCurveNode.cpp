/*
 * Common base of curve nodes, with an outline in slot 0, a fill in slot 1, a line weight and a
 * fillable flag. Derived classes such as QvmCircleNode build the geometry, ask isFillable()
 * whether a fill is wanted, and pass the results to setOutline() and setFill().
 */
#include <Mavix/Graphics/QvmCurveNode.h>

#include <cmath>

namespace Mavix::Graphics {

const Hwx::Objects::Intern& QvmCurveNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmCurveNode");
    return id;
}

const char* QvmCurveNode::ClassName() const
{
    return "QvmCurveNode";
}

void* QvmCurveNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGraphicsNode::GetInterface(key);
}

QvmCurveNode::QvmCurveNode() : QvmGraphicsNode(2)
{
    participateInLighting(false);
}

QvmCurveNode::~QvmCurveNode() = default;

void QvmCurveNode::setWeight(float pixels)
{
    if (!std::isfinite(pixels) || !(pixels > 0.0f))
        return;
    m_weight = pixels;
    // The width belongs to the render node, not to the geometry, so no update() is needed.
    ownRenderNode(0)->setLineWidth(pixels);
}

float QvmCurveNode::getWeight() const
{
    return m_weight;
}

void QvmCurveNode::setFillable(bool fillable)
{
    // Setting the same flag again causes no update().
    if (m_fillable == fillable)
        return;
    m_fillable = fillable;
    update();
}

bool QvmCurveNode::isFillable() const
{
    return m_fillable;
}

void QvmCurveNode::setOutline(std::shared_ptr<const Hwx::Graphics::ARenderNode::Geometry> outline)
{
    setOwnGeometry(0, std::move(outline));
}

void QvmCurveNode::setFill(std::shared_ptr<const Hwx::Graphics::ARenderNode::Geometry> fill)
{
    setOwnGeometry(1, std::move(fill));
}

} // namespace Mavix::Graphics
