#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Mavix/Graphics/GroundShadow.h>
#include <Mavix/Graphics/QvmGraphicsNode.h>

namespace Kvl::UiToolkit {

// The image of a cast shadow on a flat quad: in the node's own X/Y plane, at
// the image's plane coordinates, so that a node placed at the shadow's
// origin with the shadow's axes lays it where it was cast. Unlit; nothing
// drawn before a shadow is given.
class KVL_UI_TOOLKIT_EXPORT GroundShadowNode : public Mavix::Graphics::QvmGraphicsNode {
public:
    static GroundShadowNode* createGraphicsNode();

    const char* ClassName() const override;

    void setShadow(const Mavix::Graphics::GroundShadowImage& shadow);
    const Mavix::Graphics::GroundShadowImage& shadow() const;

protected:
    GroundShadowNode();
    ~GroundShadowNode() override;
    void buildGeometry() override;

private:
    Mavix::Graphics::GroundShadowImage m_shadow;
};

} // namespace Kvl::UiToolkit
