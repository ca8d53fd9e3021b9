#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include "PelxTextRuns.h"
#include <kvl_app_service_export.h>

#include <vector>

// "FUNC": a sampled function, rows of "dim" reals held as the element's
// text. The text is parsed into rows when read and formatted from them when
// written, ten rows to a line.
#define CPELX_FUNC_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(PelxUInt, dim, Dim, 1, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxFunc : public CxmlElement {
public:
    CpelxFunc();
    ~CpelxFunc() override;

    bool copyFrom(const CpelxFunc& other);
    void writeAttributes(CxmlFormatter& formatter) const override;
    bool isDefault() const override;
    bool hasText() const override;
    void writeText(CxmlFormatter& formatter) const override;
    // Reads the reals of the characters and appends them "dim" at a time as
    // rows; "dim" 0 reads nothing, and an incomplete last row is left out. A
    // number beyond the range of a double reads as 0.
    // The reader may cut the text anywhere (at a comment, at a buffer end), so
    // a row left open at the end of one call is completed by the next, and a
    // number the characters end in is read again with what follows it.
    void appendText(const std::wstring& characters) override;
    std::size_t getContentSize() const override;

    // A row added here holds what the caller gave, whatever "dim" says.
    void addRow(const std::vector<double>& row);
    unsigned int getRowCount() const;
    // A copy of the row; empty when the index is not below the count.
    std::vector<double> getRow(unsigned int index) const;
    void clearRows();

    KVL_PELX_ATTRIBUTES(CpelxFunc, PelxVocabulary::Func, CPELX_FUNC_ATTRIBUTES)

protected:
    void addValue(double value);
    void takeBackLastValue();

    std::vector<std::vector<double>> rows;
    std::vector<double> openRow;   // values of the row not yet complete
    PelxTable::OpenRun openNumber; // the number the text so far ended in
    std::size_t rowBytes = 0;      // memory the rows hold
};
