#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include "PelxTextRuns.h"
#include <kvl_app_service_export.h>

#include <cstdint>
#include <vector>

// "LUT": a table of 8-bit values for one channel, held as the element's
// text and written sixteen values to a line.
#define CPELX_LOOKUPTABLE_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(CKind, c, C, 1, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxLookupTable : public CxmlElement {
public:
    // "l" "r" "g" "b" are 1 to 4; other text is 1.
    KVL_PELX_ENUMERATION(C, PelxVocabulary::LookupTable::CValues, PelxVocabulary::LookupTable::COtherValue)

    CpelxLookupTable();
    ~CpelxLookupTable() override;

    bool copyFrom(const CpelxLookupTable& other);
    void writeAttributes(CxmlFormatter& formatter) const override;
    bool isDefault() const override;
    bool hasText() const override;
    void writeText(CxmlFormatter& formatter) const override;
    // Appends the numbers of the characters, each cut to its low 8 bits. A
    // number the characters end in is read again with what the next call
    // goes on with (the reader cuts text anywhere).
    void appendText(const std::wstring& characters) override;
    std::size_t getContentSize() const override;

    void addEntry(std::uint8_t value);
    unsigned int getEntryCount() const;
    // 0 when the index is not below the count.
    std::uint8_t getEntry(unsigned int index) const;
    void clearEntries();

    KVL_PELX_ATTRIBUTES(CpelxLookupTable, PelxVocabulary::LookupTable, CPELX_LOOKUPTABLE_ATTRIBUTES)

protected:
    void addEntries(const std::wstring& text);

    std::vector<std::uint8_t> entries;
    PelxTable::OpenRun openNumber; // the number the text so far ended in
};
