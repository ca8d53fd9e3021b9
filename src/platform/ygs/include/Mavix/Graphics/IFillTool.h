#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>

namespace Mavix::Graphics {

// The setting of the viewport tools that close openings (hole fill, bridge):
// flat or smooth. Reached by cast from the ITool the tools controller makes.
class MVX_YGS_EXPORT IFillTool {
public:
    virtual ~IFillTool();
    // eFillFlat or eFillSmooth; any other value makes the next run refuse.
    virtual void setFillMode(EQvmFillType fill) = 0;
    virtual EQvmFillType fillMode() const = 0;
};

} // namespace Mavix::Graphics
