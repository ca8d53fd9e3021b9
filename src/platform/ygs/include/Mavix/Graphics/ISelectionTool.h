#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/Graphics/ITool.h>
#include <Mavix/Objects/Color.h>

#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

// A tool that selects faces of the scene's main model in view pixels. Its
// result is merged into the viewport's selection by applyToolSelection.
class MVX_YGS_EXPORT ISelectionTool : public ITool {
public:
    ~ISelectionTool() override;
    virtual void setSelectionMode(ESelectionMode mode) = 0; // used when neither manager mode is on
    virtual ESelectionMode selectionMode() const = 0;
    virtual void setSelectionType(bool visibleOnly) = 0; // true: only faces seen from the eye
    virtual void paintAt(float x, float y) = 0;
    virtual bool hoverAt(float x, float y) = 0;
    virtual void setSelectionColor(const Objects::Color4& color) = 0;
    virtual const std::vector<uint32_t>& selectedFaces() const = 0; // sorted face indices of the main model
};

} // namespace Mavix::Graphics
