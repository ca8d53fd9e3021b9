#pragma once

#include <mvx_ygs_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Objects/Color.h>

namespace Mavix::Graphics {

class ISelectionTool;

// The selection of a viewport: selected faces, the isolation that hides the
// others, and the modes that decide how a tool's result is merged.
class MVX_YGS_EXPORT ISelectionManager {
public:
    virtual ~ISelectionManager();
    virtual bool hasSelection() const = 0;
    virtual void clearSelection() = 0;
    virtual void invertSelection() = 0; // within the shown faces; nothing when nothing is selected
    // Merges the tool's faces without broadcasting; true when the tool had a result.
    virtual bool applyToolSelection(ISelectionTool* tool) = 0;
    virtual void finishSelectionChange() = 0; // one broadcast for the changes since the last one
    virtual void isolateSelection() = 0;      // hides every face that is not selected
    virtual bool isIsolated() const = 0;
    virtual void endIsolation() = 0;
    virtual void setAdditiveMode(bool on) = 0;
    virtual bool isAdditiveMode() const = 0;
    virtual void setSubtractiveMode(bool on) = 0;
    virtual bool isSubtractiveMode() const = 0;
    // A snapshot of the current selection; null when nothing is selected,
    // which the tools read as the whole model.
    virtual Hwx::Objects::AutoPtr<QvmSelectionSet> getSelectionSet() const = 0;
    virtual void setHighlightColor(const Objects::Color4& color) = 0;
    virtual void refresh() = 0; // after an edit: drops faces beyond the model's face count
};

} // namespace Mavix::Graphics
