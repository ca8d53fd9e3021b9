/*
 * Describes one camera frame by an attribute table and a child table, with the pose held in two
 * single children. Two overrides keep a frame from losing content on writing: isDefault keeps the
 * frame itself, and leavesOutChild keeps its rotation and translation. The attributes have no such
 * protection and are left out whenever they equal the default in their row, so changing a default
 * also changes what a file without that attribute means.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxRotation;
class CpelxTranslation;

// "CFRM": a camera at one time ("t"): lens model, field of view in degrees,
// distortion, pixel ratio, principal point, and its pose as a translation
// and a rotation. A camera without "R" looks along its own axes, while a
// written "R" of (0, 0, 0) turns two of them round, so its "R" and "T"
// children are written even at (0, 0, 0).
#define CPELX_CAMERA_FRAME_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                             \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(TypeKind, type, Type, 1, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxInt, t, T, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxBool, cf, Cf, false, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, fovx, Fovx, 0.0, PelxUnlessDefault)                                                            \
    ATTRIBUTE(PelxReal, rd, Rd, 0.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, rd2, Rd2, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, rd3, Rd3, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, td1, Td1, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, td2, Td2, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, hd, Hd, 0.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, pr, Pr, 1.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, ppx, Ppx, 0.5, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, ppy, Ppy, 0.5, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, radius, Radius, 0.0, PelxUnlessDefault)                                                        \
    ATTRIBUTE(DistoTypeKind, distoType, DistoType, 1, PelxUnlessDefault)

// Both children are single, so a frame has at most one pose. A child type added here also needs
// its forward declaration above and its header in the .cpp file.
#define CPELX_CAMERA_FRAME_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                          \
    CHILD_SINGLE(CpelxTranslation, Translation)                                                                        \
    CHILD_SINGLE(CpelxRotation, Rotation)

class KVL_APP_SERVICE_EXPORT CpelxCameraFrame : public CxmlElement {
public:
    // The enumerations must stand above KVL_PELX_ATTRIBUTES, because the attribute table uses
    // TypeKind and DistoTypeKind as types.
    KVL_PELX_ENUMERATION(Type, PelxVocabulary::CameraFrame::TypeValues, PelxVocabulary::CameraFrame::TypeOtherValue)
    KVL_PELX_ENUMERATION(DistoType, PelxVocabulary::CameraFrame::DistoTypeValues,
                         PelxVocabulary::CameraFrame::DistoTypeOtherValue)

    CpelxCameraFrame();
    ~CpelxCameraFrame() override;

    bool copyFrom(const CpelxCameraFrame& other);
    bool isDefault() const override;
    // Compares the tag of the child with those of the rotation and translation and answers false
    // for these two, whatever their values. Any other child goes to the rule of CxmlElement, so a
    // further child that must survive at its defaults has to be added to the test.
    bool leavesOutChild(const CxmlElement& child) const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    // Not every default is zero: with fovx 45, pr 1 and ppx 0.5 only "fovx" is written, while a
    // ppx of 0 is written because it differs from 0.5.
    KVL_PELX_ATTRIBUTES(CpelxCameraFrame, PelxVocabulary::CameraFrame, CPELX_CAMERA_FRAME_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxCameraFrame, CPELX_CAMERA_FRAME_CHILDREN)
};
