/*
 * Declares a scene element whose content is mostly its children: three tables rows give it a list
 * each for integer, real and text values. The attribute t is written only when it is not 0.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxIntegerValue;
class CpelxRealValue;
class CpelxStringValue;

// "EXIF": photo metadata as named integer, real and text values.
#define CPELX_EXIF_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(PelxUInt, t, T, 0u, PelxUnlessDefault)

// A value sits in the list of its own type, so code that looks for a name without knowing the type
// has to search all three lists. A further type needs a row here, a forward declaration above and
// its header in the .cpp.
#define CPELX_EXIF_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                                  \
    CHILD_LIST(CpelxIntegerValue, IntegerValue)                                                                        \
    CHILD_LIST(CpelxRealValue, RealValue)                                                                              \
    CHILD_LIST(CpelxStringValue, StringValue)

class KVL_APP_SERVICE_EXPORT CpelxExif : public CxmlElement {
public:
    CpelxExif();
    ~CpelxExif() override;

    bool copyFrom(const CpelxExif& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxExif, PelxVocabulary::Exif, CPELX_EXIF_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxExif, CPELX_EXIF_CHILDREN)
};
