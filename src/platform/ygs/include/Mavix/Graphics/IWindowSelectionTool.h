#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ISelectionTool.h>
#include <Mavix/Objects/Vector2.h>

namespace Mavix::Graphics {

// Selects the faces of the main model whose centres are seen inside a view
// rectangle. The corners may come in any order; equal corners select nothing.
class MVX_YGS_EXPORT IWindowSelectionTool : public ISelectionTool {
public:
    ~IWindowSelectionTool() override;
    virtual void selectInsideWindow(const Objects::Vector2<float>& from, const Objects::Vector2<float>& to) = 0;
};

} // namespace Mavix::Graphics
