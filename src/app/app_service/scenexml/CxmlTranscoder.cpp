#include "CxmlTranscoder.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cwctype>
#include <limits>

namespace {

bool isDecimalDigit(wchar_t character) { return character >= L'0' && character <= L'9'; }

bool isRealRunCharacter(wchar_t character) {
  return isDecimalDigit(character) || character == L'-' || character == L'.';
}

// Digits read as an int; a run outside the 32-bit range saturates.
int digitsToInt(const std::wstring& text, std::size_t begin, std::size_t end, bool negative) {
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : static_cast<long long>(INT_MAX);
  for (std::size_t index = begin; index < end; ++index) {
    value = value * 10 + (text[index] - L'0');
    if (value >= limit) {
      return negative ? INT_MIN : INT_MAX;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

double outOfRangeValue(const std::string& literal) {
  const bool negative = !literal.empty() && literal[0] == '-';
  const std::size_t exponent = literal.find_first_of("eE");
  const bool tiny = exponent != std::string::npos && exponent + 1 < literal.size() && literal[exponent + 1] == '-';
  const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  return negative ? -magnitude : magnitude;
}

}  // namespace

CxmlTranscoder::CxmlTranscoder() : rangeStart(0), lastValue(0) {}

CxmlTranscoder::~CxmlTranscoder() = default;

double CxmlTranscoder::toDouble(const std::wstring& text) {
  std::size_t index = 0;
  while (index < text.size() && std::iswspace(static_cast<wint_t>(text[index]))) {
    ++index;
  }
  if (index < text.size() && text[index] == L'+') {
    ++index;  // from_chars takes no plus sign
  }
  // Numbers are ASCII: the longest ASCII prefix holds every readable number.
  std::string literal;
  for (; index < text.size() && text[index] > 0 && text[index] < 0x80; ++index) {
    literal += static_cast<char>(text[index]);
  }
  double value = 0.0;
  const char* first = literal.data();
  const char* last = literal.data() + literal.size();
  const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    return outOfRangeValue(std::string(first, result.ptr));
  }
  return result.ec == std::errc() ? value : 0.0;
}

int CxmlTranscoder::toInt(const std::wstring& text) {
  std::size_t index = 0;
  while (index < text.size() && std::iswspace(static_cast<wint_t>(text[index]))) {
    ++index;
  }
  bool negative = false;
  if (index < text.size() && (text[index] == L'+' || text[index] == L'-')) {
    negative = text[index] == L'-';
    ++index;
  }
  std::size_t end = index;
  while (end < text.size() && isDecimalDigit(text[end])) {
    ++end;
  }
  return digitsToInt(text, index, end, negative);
}

bool CxmlTranscoder::toBool(const std::wstring& text) { return toInt(text) != 0; }

bool CxmlTranscoder::readIntegerList(const std::wstring& text, std::list<int>& values) {
  rangeStart = 0;
  lastValue = 0;  // each list stands alone: a leading hyphen opens no range
  std::size_t appended = 0;
  bool complete = true;
  std::size_t index = 0;
  while (index < text.size() && complete) {
    if (isDecimalDigit(text[index])) {
      std::size_t end = index;
      while (end < text.size() && isDecimalDigit(text[end])) {
        ++end;
      }
      handleListValue(static_cast<std::uint32_t>(digitsToInt(text, index, end, false)), values, appended, complete);
      index = end;
      continue;
    }
    if (text[index] == L'-') {
      rangeStart = lastValue;
    }
    ++index;
  }
  return complete;
}

void CxmlTranscoder::handleListValue(std::uint32_t value, std::list<int>& values, std::size_t& appended,
                                     bool& complete) {
  lastValue = value;
  if (rangeStart == 0) {
    if (appended >= kMaxIntegerListValues) {
      complete = false;
      return;
    }
    values.push_back(static_cast<int>(value));
    ++appended;
    return;
  }
  while (rangeStart < value) {
    if (appended >= kMaxIntegerListValues) {
      complete = false;
      break;
    }
    ++rangeStart;
    values.push_back(static_cast<int>(rangeStart));
    ++appended;
  }
  rangeStart = 0;
}

void CxmlTranscoder::readRealList(const std::wstring& text, std::list<double>& values) {
  std::size_t index = 0;
  while (index < text.size()) {
    if (!isRealRunCharacter(text[index])) {
      ++index;
      continue;
    }
    std::size_t end = index;
    while (end < text.size() && isRealRunCharacter(text[end])) {
      ++end;
    }
    values.push_back(toDouble(text.substr(index, end - index)));
    index = end;
  }
}

void CxmlTranscoder::readByteList(const std::wstring& text, std::list<unsigned char>& values) {
  std::size_t index = 0;
  while (index < text.size()) {
    if (!isDecimalDigit(text[index])) {
      ++index;
      continue;
    }
    std::size_t end = index;
    while (end < text.size() && isDecimalDigit(text[end])) {
      ++end;
    }
    const unsigned int value = static_cast<unsigned int>(digitsToInt(text, index, end, false));
    values.push_back(static_cast<unsigned char>(value & 0xFFu));
    index = end;
  }
}
