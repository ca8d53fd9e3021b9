#pragma once

#include "CdualStream.h"

#include <kvl_app_service_export.h>

#include <ostream>

// CdualStream over a standard stream: Stream is std::ostream (strings go
// out as UTF-8) or std::wostream. The adapter neither owns, flushes nor
// closes the stream; its state tells the caller whether writing failed.
template <class Stream>
class CdualStreamT : public CdualStream {
public:
  explicit CdualStreamT(Stream& stream) : stream(&stream) {}
  ~CdualStreamT() override = default;

  CdualStream& put(wchar_t character) override;
  CdualStream& put(char character) override;
  CdualStream& operator<<(double value) override;
  CdualStream& operator<<(bool value) override;
  CdualStream& operator<<(unsigned int value) override;
  CdualStream& operator<<(int value) override;
  CdualStream& operator<<(const std::wstring& text) override;
  int charSize() const override;
  CdualStream& writeXmlDeclaration() override;
  std::streamsize setPrecision(std::streamsize precision) override;
  std::streamsize getPrecision() const override;

private:
  void writeAscii(const std::string& text);

  Stream* stream;
};

extern template class KVL_APP_SERVICE_EXPORT CdualStreamT<std::ostream>;
extern template class KVL_APP_SERVICE_EXPORT CdualStreamT<std::wostream>;
