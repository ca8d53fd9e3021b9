/*
 * Describes a reference system through an attribute table and a child table, which the class here
 * and the definitions in the .cpp both draw on.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// The child classes are only named here; the .cpp includes their headers before it expands the
// child table.
class CpelxReferenceAxis;
class CpelxReferenceDistance;

// "RSYS": a numbered, named reference system of a project with
// its reference distance and axes. Always written
// (isDefault stays false).
#define CPELX_REFERENCE_SYSTEM_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                         \
    ATTRIBUTE(PelxUInt, i, I, 0u, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxUInt, l0, L0, 0u, PelxUnlessDefault)

// One distance but a list of axes: a system with three axes holds three CpelxReferenceAxis
// children beside its single CpelxReferenceDistance.
#define CPELX_REFERENCE_SYSTEM_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                      \
    CHILD_SINGLE(CpelxReferenceDistance, ReferenceDistance)                                                            \
    CHILD_LIST(CpelxReferenceAxis, ReferenceAxis)

class KVL_APP_SERVICE_EXPORT CpelxReferenceSystem : public CxmlElement {
public:
    CpelxReferenceSystem();
    ~CpelxReferenceSystem() override;

    bool copyFrom(const CpelxReferenceSystem& other);
    // All three attributes are PelxUnlessDefault, so a system numbered 0 with no name is written
    // without attributes.
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxReferenceSystem, PelxVocabulary::ReferenceSystem, CPELX_REFERENCE_SYSTEM_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxReferenceSystem, CPELX_REFERENCE_SYSTEM_CHILDREN)
};
