#pragma once

// Where a scene node's drawing lands, read from what it hands the renderer.
#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/SBox3.h>
#include <Mavix/Graphics/ISceneNode.h>

#include <algorithm>

namespace Kvl::UiToolkit::Testing {

// The world bounds of everything the node draws; empty when it draws nothing.
inline Hwx::Objects::SBox3 DrawnBounds(const Mavix::Graphics::ISceneNode* node)
{
    Hwx::Objects::SBox3 all;
    bool any = false;
    for (const Hwx::Graphics::ARenderNode* drawn : node->renderNodes()) {
        const Hwx::Objects::SBox3 b = drawn->bounds();
        if (b.IsEmpty())
            continue;
        if (!any) {
            all = b;
            any = true;
            continue;
        }
        all.Min = {std::min(all.Min.x, b.Min.x), std::min(all.Min.y, b.Min.y), std::min(all.Min.z, b.Min.z)};
        all.Max = {std::max(all.Max.x, b.Max.x), std::max(all.Max.y, b.Max.y), std::max(all.Max.z, b.Max.z)};
    }
    return all;
}

} // namespace Kvl::UiToolkit::Testing
