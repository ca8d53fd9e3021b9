/*
 * Builds the root element on its vocabulary tag and expands the child and attribute tables of the
 * header into the working code of the class.
 */
#include "CpelxProject.h"

#include "CpelxAnimationPath.h"
#include "CpelxBoundingBox.h"
#include "CpelxCalibrationSystem.h"
#include "CpelxCameraConstraint.h"
#include "CpelxCameraFrame.h"
#include "CpelxCameraInfo.h"
#include "CpelxChunk.h"
#include "CpelxCluster.h"
#include "CpelxExportPreferences.h"
#include "CpelxLocator.h"
#include "CpelxMappingGroup.h"
#include "CpelxMaterial.h"
#include "CpelxMosaic.h"
#include "CpelxPointRelation.h"
#include "CpelxPreferences.h"
#include "CpelxReferenceSystem.h"
#include "CpelxRuler.h"
#include "CpelxSceneObject.h"
#include "CpelxShot.h"
#include "CpelxTimeRange.h"
#include "CpelxTrack.h"
#include "CpelxXref.h"

CpelxProject::CpelxProject() : CxmlElement(&PelxVocabulary::Project::Tag) {}

// Defaulted here and not in the header, because the child classes are complete types only after
// the includes above.
CpelxProject::~CpelxProject() = default;

// Each class named in the child table has its header included above; a new row keeps this up with
// one more include.
KVL_PELX_DEFINE_CHILDREN(CpelxProject, CPELX_PROJECT_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxProject)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxProject::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxProject)
