/*
 * Keeps a table of bytes that travels as decimal text inside the element. appendText reads that
 * text piece by piece through addEntries, and writeText formats the entries back into lines.
 * entries and openNumber belong together: copying and clearing handle both, because an open number
 * refers to the last entry read.
 */
#include "CpelxLookupTable.h"

#include <iomanip>
#include <list>
#include <locale>
#include <sstream>

namespace {

constexpr std::size_t kEntriesPerLine = 16;

bool isDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

// A line break at the formatter's indentation (none over a narrow stream).
std::wstring lineBreak(const CxmlFormatter& formatter)
{
    return L"\n" + std::wstring(static_cast<std::size_t>(formatter.getDepth()), L'\t');
}

} // namespace

CpelxLookupTable::CpelxLookupTable() : CxmlElement(&PelxVocabulary::LookupTable::Tag) {}

CpelxLookupTable::~CpelxLookupTable() = default;

bool CpelxLookupTable::copyFrom(const CpelxLookupTable& other)
{
    copyAttributesFrom(other);
    entries = other.entries;
    openNumber = other.openNumber;
    return true;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxLookupTable)

bool CpelxLookupTable::isDefault() const
{
    return attributesAtDefaults() && !hasText() && holdsNothingUnknown();
}

bool CpelxLookupTable::hasText() const
{
    return !entries.empty();
}

void CpelxLookupTable::writeText(CxmlFormatter& formatter) const
{
    // An empty table writes nothing, not even the line breaks.
    if (entries.empty()) {
        return;
    }
    const std::wstring separator = lineBreak(formatter);
    std::wostringstream out;
    out.imbue(std::locale::classic());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (index % kEntriesPerLine == 0) {
            out << separator;
        }
        // The width lasts for one output only, so it is set for each entry. The cast prints a
        // number instead of a character: 7 becomes two spaces, "7" and a space.
        out << std::setw(3) << static_cast<unsigned int>(entries[index]) << L' ';
    }
    out << separator;
    formatter.writeString(out.str());
}

void CpelxLookupTable::appendText(const std::wstring& characters)
{
    // With the pieces "12" and "3 4", 12 is stored first, then taken back by pop_back and read
    // again as 123, followed by 4.
    PelxTable::readTextPiece(
        characters, openNumber, isDigit, [this](const std::wstring& text) { addEntries(text); },
        [this] { entries.pop_back(); });
}

void CpelxLookupTable::addEntries(const std::wstring& text)
{
    std::list<unsigned char> values;
    CxmlTranscoder::readByteList(text, values);
    entries.insert(entries.end(), values.begin(), values.end());
}

std::size_t CpelxLookupTable::getContentSize() const
{
    return entries.size();
}

void CpelxLookupTable::addEntry(std::uint8_t value)
{
    entries.push_back(value);
}

unsigned int CpelxLookupTable::getEntryCount() const
{
    return static_cast<unsigned int>(entries.size());
}

std::uint8_t CpelxLookupTable::getEntry(unsigned int index) const
{
    // 0 is also a valid entry, so only getEntryCount tells a stored 0 from a missing one.
    return index < entries.size() ? entries[index] : 0;
}

void CpelxLookupTable::clearEntries()
{
    entries.clear();
    // Without this reset, the next piece could take back an entry that no longer exists.
    openNumber = PelxTable::OpenRun();
}
