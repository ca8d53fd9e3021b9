#include "CpelxFunc.h"

#include "PelxTextRuns.h"

#include <cmath>
#include <iomanip>
#include <list>
#include <locale>
#include <sstream>

namespace {

constexpr std::size_t kRowsPerLine = 10;

// The characters CxmlTranscoder::readRealList reads a number from.
bool isRealListCharacter(wchar_t character)
{
    return (character >= L'0' && character <= L'9') || character == L'-' || character == L'.';
}

// A line break at the formatter's indentation (none over a narrow stream).
std::wstring lineBreak(const CxmlFormatter& formatter)
{
    return L"\n" + std::wstring(static_cast<std::size_t>(formatter.getDepth()), L'\t');
}

} // namespace

CpelxFunc::CpelxFunc() : CxmlElement(&PelxVocabulary::Func::Tag) {}

CpelxFunc::~CpelxFunc() = default;

bool CpelxFunc::copyFrom(const CpelxFunc& other)
{
    copyAttributesFrom(other);
    rows = other.rows;
    openRow = other.openRow;
    openNumber = other.openNumber;
    rowBytes = other.rowBytes;
    return true;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxFunc)

bool CpelxFunc::isDefault() const
{
    return attributesAtDefaults() && !hasText() && holdsNothingUnknown();
}

bool CpelxFunc::hasText() const
{
    return !rows.empty();
}

void CpelxFunc::writeText(CxmlFormatter& formatter) const
{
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

void CpelxFunc::appendText(const std::wstring& characters)
{
    if (dim == 0) {
        return;
    }
    auto readRuns = [this](const std::wstring& text) {
        std::list<double> values;
        CxmlTranscoder::readRealList(text, values);
        for (double value : values) {
            addValue(value);
        }
    };
    PelxTable::readTextPiece(characters, openNumber, isRealListCharacter, readRuns, [this] { takeBackLastValue(); });
}

// The open number's value is the last one added: in the open row, or the
// last of the last row when it completed that row.
void CpelxFunc::takeBackLastValue()
{
    if (openRow.empty() && !rows.empty()) {
        openRow = rows.back();
        rowBytes -= sizeof(std::vector<double>) + openRow.size() * sizeof(double);
        rows.pop_back();
    }
    if (!openRow.empty()) {
        openRow.pop_back();
    }
}

// Rows are written in fixed notation, which has no form for infinity: a
// number beyond the range of a double (only a run of over 308 digits makes
// one) reads as 0, as an unreadable number does, so that it reads back.
void CpelxFunc::addValue(double value)
{
    openRow.push_back(std::isfinite(value) ? value : 0.0);
    if (openRow.size() >= dim) {
        addRow(openRow);
        openRow.clear();
    }
}

std::size_t CpelxFunc::getContentSize() const
{
    return rowBytes + openRow.size() * sizeof(double);
}

void CpelxFunc::addRow(const std::vector<double>& row)
{
    rows.push_back(row);
    rowBytes += sizeof(std::vector<double>) + row.size() * sizeof(double);
}

unsigned int CpelxFunc::getRowCount() const
{
    return static_cast<unsigned int>(rows.size());
}

std::vector<double> CpelxFunc::getRow(unsigned int index) const
{
    return index < rows.size() ? rows[index] : std::vector<double>();
}

void CpelxFunc::clearRows()
{
    rows.clear();
    openRow.clear();
    openNumber = PelxTable::OpenRun();
    rowBytes = 0;
}
