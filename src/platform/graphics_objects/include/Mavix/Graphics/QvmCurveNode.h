#pragma once

#include <Mavix/Graphics/QvmGraphicsNode.h>

namespace Mavix::Graphics {

// A drawn line: render node 0 is the outline at the weight, render node 1 the
// fill of a closed, fillable curve in the same colour. Curves are unlit.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmCurveNode : public QvmGraphicsNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    void setWeight(float pixels); // line width; non-finite or non-positive widths are ignored
    float getWeight() const;
    void setFillable(bool fillable);
    bool isFillable() const;

protected:
    QvmCurveNode();
    ~QvmCurveNode() override;

    void setOutline(std::shared_ptr<const Hwx::Graphics::ARenderNode::Geometry> outline);
    void setFill(std::shared_ptr<const Hwx::Graphics::ARenderNode::Geometry> fill); // null: no fill

private:
    float m_weight = 1.0f;
    bool m_fillable = false;
};

} // namespace Mavix::Graphics
