#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "URL": the address a hot spot leads to. "t" is always written, as the
// empty text while it holds no value (0).
#define CPELX_URL_ADDRESS_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                              \
    ATTRIBUTE(TKind, t, T, 0, PelxAlways)                                                                              \
    ATTRIBUTE(PelxText, a, A, L"", PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxURLAddress : public CxmlElement {
public:
    // "http" "mail" "ftp" "other" are 1 to 4; other text is 0, no value.
    KVL_PELX_ENUMERATION(T, PelxVocabulary::URLAddress::TValues, PelxVocabulary::URLAddress::TOtherValue)

    CpelxURLAddress();
    ~CpelxURLAddress() override;

    bool copyFrom(const CpelxURLAddress& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxURLAddress, PelxVocabulary::URLAddress, CPELX_URL_ADDRESS_ATTRIBUTES)
};
