/*
 * Declares a scene element with one real attribute and a list of child functions. The attribute b
 * is written only when it differs from 0.0, so a fresh element has no attributes to write.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxPairEqualizationFunc;

// "EQLZ": the equalisation of an image plane, with one function per image pair.
#define CPELX_EQUALIZATION_FUNCTION_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(PelxReal, b, B, 0.0, PelxUnlessDefault)

// CpelxDocument can also hold these functions in a map by number that does not own them, so one
// deleted from this list has to leave that map as well.
#define CPELX_EQUALIZATION_FUNCTION_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                 \
    CHILD_LIST(CpelxPairEqualizationFunc, PairEqualizationFunc)

class KVL_APP_SERVICE_EXPORT CpelxEqualizationFunction : public CxmlElement {
public:
    CpelxEqualizationFunction();
    ~CpelxEqualizationFunction() override;

    bool copyFrom(const CpelxEqualizationFunction& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxEqualizationFunction, PelxVocabulary::EqualizationFunction,
                        CPELX_EQUALIZATION_FUNCTION_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxEqualizationFunction, CPELX_EQUALIZATION_FUNCTION_CHILDREN)
};
