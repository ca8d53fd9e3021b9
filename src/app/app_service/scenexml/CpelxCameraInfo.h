/*
 * Describes a camera model by an attribute table and a child table that the class hands to the
 * KVL_PELX macros. Values and their statuses are separate rows, so nothing here ties them
 * together: setting a value does not set its status. Distortion can appear both as plain numbers
 * in the attributes and as a sampled function in a child. The attributes are left out at their
 * defaults, but isDefault keeps the element itself in the file.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// Forward declarations are enough for the tables in this header; the .cpp file includes the full
// types before it defines the child functions.
class CpelxCameraConstraint;
class CpelxCameraDistortion;
class CpelxCameraResponse;

// "CINF": a camera model: sensor, film back, field of view, lens distortion
// and principal point, each with the status of its value.
#define CPELX_CAMERA_INFO_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                              \
    ATTRIBUTE(PelxInt, i, I, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(TypeKind, type, Type, 1, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxInt, sw, Sw, 0, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(PelxInt, sh, Sh, 0, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(StatusKind, fbs, Fbs, 0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, fbw, Fbw, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, fbh, Fbh, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(UfbKind, ufb, Ufb, 1, PelxUnlessDefault)                                                                 \
    ATTRIBUTE(StatusKind, fovs, Fovs, 0, PelxUnlessDefault)                                                            \
    ATTRIBUTE(PelxReal, fovx, Fovx, 0.0, PelxUnlessDefault)                                                            \
    ATTRIBUTE(StatusKind, ds, Ds, 0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, rd, Rd, 0.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, rd2, Rd2, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, rd3, Rd3, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, td1, Td1, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, td2, Td2, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(StatusKind, rstatus, Rstatus, 0, PelxUnlessDefault)                                                      \
    ATTRIBUTE(PelxReal, radius, Radius, 0.0, PelxUnlessDefault)                                                        \
    ATTRIBUTE(PelxReal, hd, Hd, 0.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(StatusKind, pps, Pps, 0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, ppx, Ppx, 0.5, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, ppy, Ppy, 0.5, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, a, A, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(DistoTypeKind, distoType, DistoType, 1, PelxUnlessDefault)

// A camera can hold several constraints, but at most one distortion and one response. Unlike
// CpelxCameraFrame, this class does not override leavesOutChild, so a distortion child without a
// function or anything unknown can be dropped under the general rule while the camera stays.
#define CPELX_CAMERA_INFO_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                           \
    CHILD_LIST(CpelxCameraConstraint, CameraConstraint)                                                                \
    CHILD_SINGLE(CpelxCameraDistortion, CameraDistortion)                                                              \
    CHILD_SINGLE(CpelxCameraResponse, CameraResponse)

class KVL_APP_SERVICE_EXPORT CpelxCameraInfo : public CxmlElement {
public:
    // These must come before KVL_PELX_ATTRIBUTES, whose table uses the Kind types. The one Status
    // enumeration serves five rows: fbs, fovs, ds, rstatus and pps. Those rows default to 0,
    // whereas type, ufb and distoType default to 1.
    KVL_PELX_ENUMERATION(Type, PelxVocabulary::CameraInfo::TypeValues, PelxVocabulary::CameraInfo::TypeOtherValue)
    KVL_PELX_ENUMERATION(Status, PelxVocabulary::CameraInfo::StatusValues, PelxVocabulary::CameraInfo::StatusOtherValue)
    KVL_PELX_ENUMERATION(Ufb, PelxVocabulary::CameraInfo::UfbValues, PelxVocabulary::CameraInfo::UfbOtherValue)
    KVL_PELX_ENUMERATION(DistoType, PelxVocabulary::CameraInfo::DistoTypeValues,
                         PelxVocabulary::CameraInfo::DistoTypeOtherValue)

    CpelxCameraInfo();
    ~CpelxCameraInfo() override;

    bool copyFrom(const CpelxCameraInfo& other);
    // A camera info fresh from the constructor has every attribute at its default and so writes
    // none; without this override nothing would mark it as worth keeping.
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    // Each row is judged on its own. With fovs set to a status other than 0 and fovx at 0.0, only
    // "fovs" is written, and a reader has to take the missing "fovx" as 0. For ppx and ppy a
    // missing attribute means 0.5 instead.
    KVL_PELX_ATTRIBUTES(CpelxCameraInfo, PelxVocabulary::CameraInfo, CPELX_CAMERA_INFO_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxCameraInfo, CPELX_CAMERA_INFO_CHILDREN)
};
