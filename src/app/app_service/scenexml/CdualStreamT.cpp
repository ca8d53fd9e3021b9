#include "CdualStreamT.h"

#include <locale>
#include <sstream>
#include <type_traits>

namespace {

// Numbers in classic notation, independent of the stream's and the
// process's locale, with the stream's precision and float notation.
template <class Stream, class Value>
std::string formatNumber(const Stream& stream, Value value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.flags(stream.flags() & (std::ios_base::floatfield | std::ios_base::showpoint));
  text.precision(stream.precision());
  text << value;
  return text.str();
}

}  // namespace

template <class Stream>
void CdualStreamT<Stream>::writeAscii(const std::string& text) {
  if constexpr (std::is_same_v<Stream, std::ostream>) {
    stream->write(text.data(), static_cast<std::streamsize>(text.size()));
  } else {
    for (char character : text) {
      stream->put(static_cast<wchar_t>(static_cast<unsigned char>(character)));
    }
  }
}

template <class Stream>
CdualStream& CdualStreamT<Stream>::put(wchar_t character) {
  if constexpr (std::is_same_v<Stream, std::ostream>) {
    std::string bytes;
    appendUtf8(std::wstring(1, character), bytes);
    writeAscii(bytes);
  } else {
    stream->put(character);
  }
  return *this;
}

template <class Stream>
CdualStream& CdualStreamT<Stream>::put(char character) {
  if constexpr (std::is_same_v<Stream, std::ostream>) {
    stream->put(character);
  } else {
    stream->put(static_cast<wchar_t>(static_cast<unsigned char>(character)));
  }
  return *this;
}

template <class Stream>
CdualStream& CdualStreamT<Stream>::operator<<(double value) {
  writeAscii(formatNumber(*stream, value));
  return *this;
}

template <class Stream>
CdualStream& CdualStreamT<Stream>::operator<<(bool value) {
  return put(value ? '1' : '0');
}

template <class Stream>
CdualStream& CdualStreamT<Stream>::operator<<(unsigned int value) {
  writeAscii(formatNumber(*stream, value));
  return *this;
}

template <class Stream>
CdualStream& CdualStreamT<Stream>::operator<<(int value) {
  writeAscii(formatNumber(*stream, value));
  return *this;
}

template <class Stream>
CdualStream& CdualStreamT<Stream>::operator<<(const std::wstring& text) {
  if constexpr (std::is_same_v<Stream, std::ostream>) {
    std::string bytes;
    bytes.reserve(text.size());
    appendUtf8(text, bytes);
    writeAscii(bytes);
  } else {
    stream->write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  return *this;
}

template <class Stream>
int CdualStreamT<Stream>::charSize() const {
  return std::is_same_v<Stream, std::ostream> ? 1 : 2;
}

template <class Stream>
CdualStream& CdualStreamT<Stream>::writeXmlDeclaration() {
  writeAscii(std::is_same_v<Stream, std::ostream> ? "<?xml version=\"1.0\" encoding=\"UTF-8\""
                                                  : "<?xml version=\"1.0\" encoding=\"UTF-16\"");
  return *this;
}

template <class Stream>
std::streamsize CdualStreamT<Stream>::setPrecision(std::streamsize precision) {
  return stream->precision(precision);
}

template <class Stream>
std::streamsize CdualStreamT<Stream>::getPrecision() const {
  return stream->precision();
}

template class CdualStreamT<std::ostream>;
template class CdualStreamT<std::wostream>;
