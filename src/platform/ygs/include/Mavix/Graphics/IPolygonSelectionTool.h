#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ISelectionTool.h>
#include <Mavix/Objects/Vector2.h>

namespace Mavix::Graphics {

// Selects the faces of the main model whose centres are seen inside a view
// polygon, closed from its last point back to the first (even-odd rule).
// Fewer than three points enclose nothing.
class MVX_YGS_EXPORT IPolygonSelectionTool : public ISelectionTool {
public:
    ~IPolygonSelectionTool() override;
    virtual void selectInsidePolygon(const Objects::Point2fList& polygon) = 0;
};

} // namespace Mavix::Graphics
