#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ISelectionTool.h>
#include <Mavix/Objects/Defect.h>

namespace Mavix::Graphics {

// Selects the faces of given defects; ISelectionManager::applyToolSelection
// takes them over into the viewport's selection.
class MVX_YGS_EXPORT IDefectSelectionTool : public ISelectionTool {
public:
    ~IDefectSelectionTool() override;
    virtual void setDefects(const Objects::DefectPtrList& defects) = 0;
    virtual bool selectDefect(const Objects::DefectPtr& defect) = 0; // false for null or a defect without faces
};

} // namespace Mavix::Graphics
