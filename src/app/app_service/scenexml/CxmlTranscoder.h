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
class KVL_APP_SERVICE_EXPORT CxmlTranscoder {
public:
  // Most values one readIntegerList call appends. Ranges like "1-4000000000"
  // come from file content, so expansion is bounded.
  static constexpr std::size_t kMaxIntegerListValues = std::size_t(1) << 20;

  CxmlTranscoder();
  virtual ~CxmlTranscoder();

  // Leading white space, a decimal number with optional sign, fraction and
  // exponent (also inf/nan); the rest is ignored. No number gives 0.0; a
  // magnitude too large gives +-infinity, one too small +-0.0.
  static double toDouble(const std::wstring& text);
  // Leading white space, optional sign, decimal digits; the rest is ignored.
  // No digits gives 0; values outside the 32-bit range saturate to
  // INT_MIN/INT_MAX.
  static int toInt(const std::wstring& text);
  // toInt(text) != 0 (so "true" is false, "2" is true).
  static bool toBool(const std::wstring& text);

  // Appends the digit runs of text; "a-b" expands to a..b (nothing more for
  // b when b <= a; a range that begins at 0 is read as its two end values).
  // Every other non-digit separates. Each call starts afresh, so a leading
  // hyphen opens no range. Returns false when the text asked for more than
  // kMaxIntegerListValues values; the first kMaxIntegerListValues are kept.
  bool readIntegerList(const std::wstring& text, std::list<int>& values);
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
  static bool toBool(const char16_t* text, std::size_t length);
  bool readIntegerList(const char16_t* text, std::size_t length, std::vector<int>& values);

private:
  template <class Char, class Values>
  bool readIntegerRuns(const Char* text, std::size_t length, Values& values);
  template <class Values>
  void handleListValue(std::uint32_t value, Values& values, std::size_t& appended, bool& complete);

  std::uint32_t rangeStart;  // open range in readIntegerList; 0: none
  std::uint32_t lastValue;   // last value handled within the current list
};
