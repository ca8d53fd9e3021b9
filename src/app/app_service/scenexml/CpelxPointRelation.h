/*
 * Describes a constraint by seven attribute rows and one optional position child. The rows are
 * left out at their default, but isDefault answers false, so a relation without any set value
 * still stands in the scene. The child row is expanded here for the declarations and in the source
 * file for the bodies.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxPosition;

// "PREL": a constraint between locators ("ll") of a kind ("t") and state
// ("is"), with a value and an optional position.
#define CPELX_POINT_RELATION_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                           \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxInt, rs, Rs, 0, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(TKind, t, T, 0, PelxUnlessDefault)                                                                       \
    ATTRIBUTE(IsKind, is, Is, 1, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(PelxReal, v, V, 0.0, PelxUnlessDefault)                                                                  \
    INT_LIST(ll, Ll, false, PelxUnlessDefault)                                                                         \
    ATTRIBUTE(PelxBool, ef, Ef, false, PelxUnlessDefault)

// A single row: a relation holds one position at most.
#define CPELX_POINT_RELATION_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_SINGLE(CpelxPosition, Position)

// The false flag on ll differs from the mosaic's "sl", so locators 4, 5 and 6 are written one by
// one and not as a range. The state is defaults to 1, so a state of 0 is written and 1 is not.
class KVL_APP_SERVICE_EXPORT CpelxPointRelation : public CxmlElement {
public:
    KVL_PELX_ENUMERATION(T, PelxVocabulary::PointRelation::TValues, PelxVocabulary::PointRelation::TOtherValue)
    KVL_PELX_ENUMERATION(Is, PelxVocabulary::PointRelation::IsValues, PelxVocabulary::PointRelation::IsOtherValue)

    CpelxPointRelation();
    ~CpelxPointRelation() override;

    bool copyFrom(const CpelxPointRelation& other);
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxPointRelation, PelxVocabulary::PointRelation, CPELX_POINT_RELATION_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxPointRelation, CPELX_POINT_RELATION_CHILDREN)
};
