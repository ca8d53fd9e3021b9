#include "CpelxFunc.h"

#include <iomanip>
#include <list>
#include <locale>
#include <sstream>

namespace {

constexpr std::size_t kRowsPerLine = 10;

// A line break at the formatter's indentation (none over a narrow stream).
std::wstring lineBreak(const CxmlFormatter& formatter) {
  return L"\n" + std::wstring(static_cast<std::size_t>(formatter.getDepth()), L'\t');
}

} // namespace

CpelxFunc::CpelxFunc() : CxmlElement(&PelxVocabulary::Func::Tag) {}

CpelxFunc::~CpelxFunc() = default;

bool CpelxFunc::copyFrom(const CpelxFunc& other) {
  copyAttributesFrom(other);
  rows = other.rows;
  return true;
}

void CpelxFunc::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }

bool CpelxFunc::isDefault() const { return attributesAtDefaults() && !hasText(); }

bool CpelxFunc::hasText() const { return !rows.empty(); }

void CpelxFunc::writeText(CxmlFormatter& formatter) const {
  if (rows.empty()) {
    return;
  }
  const std::wstring separator = lineBreak(formatter);
  std::wostringstream out;
  // Numbers must not pick up a user locale's decimal comma.
  out.imbue(std::locale::classic());
  out << std::fixed << std::setprecision(6);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (index % kRowsPerLine == 0) {
      out << separator;
    }
    bool first = true;
    for (double value : rows[index]) {
      if (first) {
        out << std::setw(3);
        first = false;
      }
      out << value << L' ';
    }
  }
  out << separator;
  formatter.writeString(out.str());
}

void CpelxFunc::appendText(const std::wstring& characters) {
  if (dim == 0) {
    return;
  }
  std::list<double> values;
  CxmlTranscoder::readRealList(characters, values);
  std::vector<double> row;
  row.reserve(dim);
  for (double value : values) {
    row.push_back(value);
    if (row.size() == dim) {
      rows.push_back(row);
      row.clear();
    }
  }
}

void CpelxFunc::addRow(const std::vector<double>& row) { rows.push_back(row); }

unsigned int CpelxFunc::getRowCount() const { return static_cast<unsigned int>(rows.size()); }

std::vector<double> CpelxFunc::getRow(unsigned int index) const {
  return index < rows.size() ? rows[index] : std::vector<double>();
}

void CpelxFunc::clearRows() { rows.clear(); }
