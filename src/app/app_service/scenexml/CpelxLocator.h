/*
 * Describes a locator by an attribute table and a child table that the class expands through
 * shared macros. Positions form a list, while the colour is a single child. "v" goes through
 * INT_LIST instead of ATTRIBUTE because it holds several integers, not one value. All attributes,
 * the list included, follow the rule that drops them at their defaults.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// Incomplete types here: include the child's header before using a position or colour.
class CpelxColor;
class CpelxPosition;

// "L": a named 3D locator with its positions, an optional colour and the
// ids of the photos it is seen in ("v").
#define CPELX_LOCATOR_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                  \
    ATTRIBUTE(PelxInt, i, I, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(UKind, u, U, 3, PelxUnlessDefault)                                                                       \
    ATTRIBUTE(PelxBool, a, A, false, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxBool, d, D, false, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, s, S, 0.0, PelxUnlessDefault)                                                                  \
    INT_LIST(v, V, false, PelxUnlessDefault)

#define CPELX_LOCATOR_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                               \
    CHILD_LIST(CpelxPosition, Position)                                                                                \
    CHILD_SINGLE(CpelxColor, Color)

// "u" starts at 3, the number of "p", and not at the first value. Unknown text gives 3 too, so
// keep the table's default and UOtherValue equal if the two cases are to read alike.
class KVL_APP_SERVICE_EXPORT CpelxLocator : public CxmlElement {
public:
    // "n" "k" "p" "a" are 1 to 4; other text is 3.
    KVL_PELX_ENUMERATION(U, PelxVocabulary::Locator::UValues, PelxVocabulary::Locator::UOtherValue)

    CpelxLocator();
    ~CpelxLocator() override;

    bool copyFrom(const CpelxLocator& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxLocator, PelxVocabulary::Locator, CPELX_LOCATOR_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxLocator, CPELX_LOCATOR_CHILDREN)
};
