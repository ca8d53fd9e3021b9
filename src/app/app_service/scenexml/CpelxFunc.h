#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"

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
  // rows; an incomplete last group is dropped, and "dim" 0 reads nothing.
  void appendText(const std::wstring& characters) override;

  // A row added here holds what the caller gave, whatever "dim" says.
  void addRow(const std::vector<double>& row);
  unsigned int getRowCount() const;
  // A copy of the row; empty when the index is not below the count.
  std::vector<double> getRow(unsigned int index) const;
  void clearRows();

  KVL_PELX_ATTRIBUTES(CpelxFunc, PelxVocabulary::Func, CPELX_FUNC_ATTRIBUTES)

protected:
  std::vector<std::vector<double>> rows;
};
