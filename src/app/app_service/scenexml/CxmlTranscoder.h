#pragma once

#include <kvl_app_service_export.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

// Text-to-number readers for attribute and element text. They never fail on
// content: what cannot be read gives 0 (0.0, false) or adds nothing. Numbers
// are read independently of the process locale.
//
// A transcoder also keeps the expansion budget of one document: a short
// text can ask for far more memory than it takes ("1-9999999" in every
// element), so what lists and element content expand to is bounded for the
// document as a whole, not per item. Whatever is cut short because of a
// limit goes to reportTruncation.
class KVL_APP_SERVICE_EXPORT CxmlTranscoder {
public:
    // Most values one readIntegerList call appends. Ranges like "1-4000000000"
    // come from file content, so expansion is bounded.
    static constexpr std::size_t kMaxIntegerListValues = std::size_t(1) << 20;
    // Bytes that integer lists (4 a value) and content built from character
    // data (see CxmlElement::getContentSize) may take in one document: 1 GiB.
    static constexpr std::size_t kDefaultExpansionBudget = std::size_t(1) << 30;

    CxmlTranscoder();
    virtual ~CxmlTranscoder();

    std::size_t getExpansionBudget() const { return expansionBudget; }
    void setExpansionBudget(std::size_t bytes) { expansionBudget = bytes; }
    std::size_t getExpansionUsed() const { return expansionUsed; }
    std::size_t getExpansionLeft() const
    {
        return expansionUsed < expansionBudget ? expansionBudget - expansionUsed : 0;
    }
    // The whole budget is available again; a parser starts each document so.
    void resetExpansion();
    // Charges bytes to the budget; false when they do not fit, and then the
    // budget counts as used up.
    bool chargeExpansion(std::size_t bytes);

    // Something read was cut short by a limit (what names it: an attribute,
    // an element). The base counts it; a parser also records it as an issue.
    virtual void reportTruncation(const std::wstring& what);
    std::size_t getTruncationCount() const { return truncationCount; }
    // A value read has no place in its attribute (what names the attribute,
    // text is the value as read), so the attribute keeps the value it had.
    // The base counts it; a parser also records it as an error.
    virtual void reportRefusedValue(const std::wstring& what, const std::wstring& text);
    std::size_t getRefusalCount() const { return refusalCount; }

    // Leading white space, a decimal number with optional sign, fraction and
    // exponent (also inf/nan); the rest is ignored. No number gives 0.0; a
    // magnitude too large gives +-infinity, one too small +-0.0.
    static double toDouble(const std::wstring& text);
    // Leading white space, optional sign, decimal digits; the rest is ignored.
    // No digits gives 0; values outside the 32-bit range saturate to
    // INT_MIN/INT_MAX.
    static int toInt(const std::wstring& text);
    // Unsigned 32-bit values: leading white space, optional sign, decimal
    // digits; the rest is ignored. No digits gives 0; magnitudes beyond the
    // range saturate to 4294967295. A negative number other than zero has no
    // unsigned value: false, and value is left as it was, rather than taken
    // modulo 2^32 into a count or an index nobody wrote.
    [[nodiscard]] static bool toUInt(const std::wstring& text, std::uint32_t& value);
    // toInt(text) != 0 (so "true" is false, "2" is true).
    static bool toBool(const std::wstring& text);

    // Appends the digit runs of text; "a-b" expands to a..b (nothing more for
    // b when b <= a; a range that begins at 0 is read as its two end values).
    // Every other non-digit separates. Each call starts afresh, so a leading
    // hyphen opens no range. The values are charged to the expansion budget.
    // Returns false when the text asked for more than kMaxIntegerListValues
    // values or more than the budget has left; the values that fit are kept,
    // and the caller reports the cut (reportTruncation).
    [[nodiscard]] bool readIntegerList(const std::wstring& text, std::list<int>& values);
    // Appends each run of digits, '-' and '.' read as by toDouble (so "1.2.3"
    // gives 1.2, "1e-5" gives 1.0 and -5.0).
    static void readRealList(const std::wstring& text, std::list<double>& values);
    // Appends each digit run read as by toInt, cut to its low 8 bits.
    static void readByteList(const std::wstring& text, std::list<unsigned char>& values);

    // The same readers over UTF-16 text as the XML reader reports it, so
    // that attribute values need no wide copy; results are those of the
    // readers above for the same characters.
    static double toDouble(const char16_t* text, std::size_t length);
    static int toInt(const char16_t* text, std::size_t length);
    [[nodiscard]] static bool toUInt(const char16_t* text, std::size_t length, std::uint32_t& value);
    static bool toBool(const char16_t* text, std::size_t length);
    [[nodiscard]] bool readIntegerList(const char16_t* text, std::size_t length, std::vector<int>& values);

private:
    template<class Char, class Values>
    bool readIntegerRuns(const Char* text, std::size_t length, Values& values);
    template<class Values>
    void handleListValue(std::uint32_t value, Values& values, std::size_t allowed, std::size_t& appended,
                         bool& complete);

    std::uint32_t rangeStart; // open range in readIntegerList; 0: none
    std::uint32_t lastValue;  // last value handled within the current list
    std::size_t expansionBudget = kDefaultExpansionBudget;
    std::size_t expansionUsed = 0;
    std::size_t truncationCount = 0;
    std::size_t refusalCount = 0;
};
