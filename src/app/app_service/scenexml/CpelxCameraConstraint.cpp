/*
 * Defines the child handling, copying and attribute writing of a camera constraint; the child
 * headers are included because the class header only declares those types.
 */
#include "CpelxCameraConstraint.h"

#include "CpelxPosition.h"
#include "CpelxTimeRange.h"

CpelxCameraConstraint::CpelxCameraConstraint() : CxmlElement(&PelxVocabulary::CameraConstraint::Tag) {}

CpelxCameraConstraint::~CpelxCameraConstraint() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCameraConstraint, CPELX_CAMERA_CONSTRAINT_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxCameraConstraint)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxCameraConstraint)
