/*
 * Declares an element of two texts and a kind, all omitted at their defaults, with isDefault
 * overridden so that a bare reference is still kept.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "XREF": a reference to a file that belongs to the project, by kind ("t").
#define CPELX_XREF_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                     \
    ATTRIBUTE(PelxText, url, Url, L"", PelxUnlessDefault)                                                              \
    ATTRIBUTE(TKind, t, T, 0, PelxUnlessDefault)                                                                       \
    ATTRIBUTE(PelxText, id, Id, L"", PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxXref : public CxmlElement {
public:
    // Stands ahead of the attribute table because the t entry there uses the type TKind.
    KVL_PELX_ENUMERATION(T, PelxVocabulary::Xref::TValues, PelxVocabulary::Xref::TOtherValue)

    CpelxXref();
    ~CpelxXref() override;

    bool copyFrom(const CpelxXref& other);
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    // A kind of 0 is the default and is left out, so a reference with just a url set writes that
    // single attribute.
    KVL_PELX_ATTRIBUTES(CpelxXref, PelxVocabulary::Xref, CPELX_XREF_ATTRIBUTES)
};
