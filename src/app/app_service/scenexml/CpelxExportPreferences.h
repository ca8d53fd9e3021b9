/*
 * Declares a settings block made of a table of attributes and a table of children, which the
 * macros in the class turn into members. An attribute is written only when it differs from the
 * default in its row, and several of these defaults are not zero: ipd at 100 and complvl at 5 are
 * left out, while complvl at 0 is written. A missing attribute therefore stands for its default,
 * and changing one in the table would change the meaning of files already written. The four Kind
 * types in the table come from the enumerations in the class.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxBinaryObject;
class CpelxBooleanValue;
class CpelxCameraFrame;
class CpelxColorValue;
class CpelxGis;
class CpelxIntegerValue;
class CpelxRealValue;
class CpelxStringValue;
class CpelxTransform;

// "EXPORT": the export settings block of a project. Nothing in the system
// interprets the values; they pass through unchanged. The block is always
// written (isDefault stays false), also when it holds only defaults.
#define CPELX_EXPORT_PREFERENCES_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                       \
    ATTRIBUTE(UlinKind, ulin, Ulin, 3, PelxUnlessDefault)                                                              \
    ATTRIBUTE(UangKind, uang, Uang, 1, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxInt, start, Start, 1, PelxUnlessDefault)                                                             \
    ATTRIBUTE(PelxBool, anim, Anim, false, PelxUnlessDefault)                                                          \
    ATTRIBUTE(UfbKind, ufb, Ufb, 1, PelxUnlessDefault)                                                                 \
    ATTRIBUTE(PelxBool, ipds, Ipds, false, PelxUnlessDefault)                                                          \
    ATTRIBUTE(PelxInt, ipd, Ipd, 100, PelxUnlessDefault)                                                               \
    ATTRIBUTE(PelxReal, ls, Ls, 1.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxBool, forviewer, Forviewer, false, PelxUnlessDefault)                                                \
    ATTRIBUTE(PelxBool, avatar, Avatar, false, PelxUnlessDefault)                                                      \
    ATTRIBUTE(PelxBool, loadscript, Loadscript, false, PelxUnlessDefault)                                              \
    ATTRIBUTE(PelxBool, loadtex, Loadtex, false, PelxUnlessDefault)                                                    \
    ATTRIBUTE(PelxInt, complvl, Complvl, 5, PelxUnlessDefault)                                                         \
    ATTRIBUTE(UpaxisKind, upaxis, Upaxis, 2, PelxUnlessDefault)

// The value children and the binary objects and camera frames may repeat, while the transform and
// the Gis child are held at most once. Each class named here needs its forward declaration above
// and its header in the .cpp, where the child members are defined.
#define CPELX_EXPORT_PREFERENCES_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                    \
    CHILD_LIST(CpelxIntegerValue, IntegerValue)                                                                        \
    CHILD_LIST(CpelxBooleanValue, BooleanValue)                                                                        \
    CHILD_LIST(CpelxRealValue, RealValue)                                                                              \
    CHILD_LIST(CpelxStringValue, StringValue)                                                                          \
    CHILD_LIST(CpelxColorValue, ColorValue)                                                                            \
    CHILD_LIST(CpelxBinaryObject, BinaryObject)                                                                        \
    CHILD_LIST(CpelxCameraFrame, CameraFrame)                                                                          \
    CHILD_SINGLE(CpelxTransform, Transform)                                                                            \
    CHILD_SINGLE(CpelxGis, Gis)

class KVL_APP_SERVICE_EXPORT CpelxExportPreferences : public CxmlElement {
public:
    // These four enumerations supply the types UlinKind, UangKind, UfbKind and UpaxisKind that the
    // attribute table uses, so they have to stand before KVL_PELX_ATTRIBUTES. Each pairs a list of
    // known texts with a setting for other text. The table gives their defaults as numbers, such
    // as 3 for ulin and 2 for upaxis, so reordering a list of texts could give a default another
    // meaning.
    KVL_PELX_ENUMERATION(Ulin, PelxVocabulary::ExportPreferences::UlinValues,
                         PelxVocabulary::ExportPreferences::UlinOtherValue)
    KVL_PELX_ENUMERATION(Uang, PelxVocabulary::ExportPreferences::UangValues,
                         PelxVocabulary::ExportPreferences::UangOtherValue)
    KVL_PELX_ENUMERATION(Ufb, PelxVocabulary::ExportPreferences::UfbValues,
                         PelxVocabulary::ExportPreferences::UfbOtherValue)
    KVL_PELX_ENUMERATION(Upaxis, PelxVocabulary::ExportPreferences::UpaxisValues,
                         PelxVocabulary::ExportPreferences::UpaxisOtherValue)

    CpelxExportPreferences();
    ~CpelxExportPreferences() override;

    bool copyFrom(const CpelxExportPreferences& other);
    // Covers the attributes only. In a block with ls = 2.0 and everything else at its default, ls
    // is the one table attribute written, since 2.0 differs from 1.0.
    void writeAttributes(CxmlFormatter& formatter) const override;

    // The table is expanded inside the class, so a row added to it becomes part of the class
    // without further declarations, unless its type is a new enumeration, which has to be declared
    // above.
    KVL_PELX_ATTRIBUTES(CpelxExportPreferences, PelxVocabulary::ExportPreferences, CPELX_EXPORT_PREFERENCES_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxExportPreferences, CPELX_EXPORT_PREFERENCES_CHILDREN)
};
