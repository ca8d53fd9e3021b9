/*
 * Describes an animation path by two tables, one of attributes and one of children, which the
 * class hands to the KVL_PELX macros. A new attribute or child goes into its table, not into the
 * class body.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxCameraFrame;

// "ANIM": a named camera path made of camera frames.
#define CPELX_ANIMATION_PATH_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                           \
    ATTRIBUTE(PelxInt, i, I, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)

#define CPELX_ANIMATION_PATH_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_LIST(CpelxCameraFrame, CameraFrame)

class KVL_APP_SERVICE_EXPORT CpelxAnimationPath : public CxmlElement {
public:
    CpelxAnimationPath();
    // Defaulted in the .cpp file, where CpelxCameraFrame is a complete type; here it is only
    // declared.
    ~CpelxAnimationPath() override;

    bool copyFrom(const CpelxAnimationPath& other);
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxAnimationPath, PelxVocabulary::AnimationPath, CPELX_ANIMATION_PATH_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxAnimationPath, CPELX_ANIMATION_PATH_CHILDREN)
};
