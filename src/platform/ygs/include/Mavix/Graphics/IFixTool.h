#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/Graphics/ITool.h>
#include <Mavix/Objects/Defect.h>

#include <string>

namespace Mavix::Graphics {

// Repairs listed defects of the viewport's main model as one undoable edit,
// then analyses the mesh again so that the defect manager lists what is
// really left: a defect that the repair could not mend stays listed.
// Run: setDefects, setFillType, then Start/Do/End (or Execute).
class MVX_YGS_EXPORT IFixTool : public ITool {
public:
    ~IFixTool() override;

    virtual void setDefects(const Objects::DefectIdList& ids) = 0; // looked up in the scene's defect manager
    virtual void setFillType(EQvmFillType fill) = 0;               // holes: flat or smooth
    virtual EQvmFillType fillType() const = 0;
    // After a run: the ids mended, those left, and why (empty when all were).
    virtual Objects::DefectIdList repairedDefects() const = 0;
    virtual Objects::DefectIdList failedDefects() const = 0;
    virtual std::wstring failureText() const = 0;
};

} // namespace Mavix::Graphics
