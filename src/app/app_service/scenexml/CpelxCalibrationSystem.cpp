#include "CpelxCalibrationSystem.h"

#include "CpelxLocator.h"
#include "CpelxReferenceAxis.h"
#include "CpelxReferenceDistance.h"

CpelxCalibrationSystem::CpelxCalibrationSystem() : CxmlElement(&PelxVocabulary::CalibrationSystem::Tag) {}

CpelxCalibrationSystem::~CpelxCalibrationSystem() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCalibrationSystem, CPELX_CALIBRATION_SYSTEM_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxCalibrationSystem)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxCalibrationSystem::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxCalibrationSystem)
