#pragma once

#include "CdualStream.h"
#include <kvl_app_service_export.h>

#include <memory>
#include <ostream>

// CdualStream over a standard stream: Stream is std::ostream (strings go
// out as UTF-8) or std::wostream. The adapter neither owns, flushes nor
// closes the stream; its state tells the caller whether writing failed.
// Unless buffering is switched on, every operation reaches the stream before
// it returns; buffered output is handed over at the latest on destruction.
template<class Stream>
class CdualStreamT : public CdualStream {
public:
    explicit CdualStreamT(Stream& stream) : stream(&stream) {}
    ~CdualStreamT() override;

    CdualStream& put(wchar_t character) override;
    CdualStream& put(char character) override;
    CdualStream& operator<<(double value) override;
    CdualStream& operator<<(bool value) override;
    CdualStream& operator<<(unsigned int value) override;
    CdualStream& operator<<(int value) override;
    CdualStream& operator<<(const std::wstring& text) override;
    CdualStream& write(const wchar_t* text, std::size_t length) override;
    CdualStream& writeAscii(const char* text, std::size_t length) override;
    void setBuffering(bool on) override;
    // value with the given precision, in the stream's float notation.
    CdualStream& writeReal(double value, std::streamsize precision) override;
    int charSize() const override;
    CdualStream& writeXmlDeclaration() override;
    std::streamsize setPrecision(std::streamsize precision) override;
    std::streamsize getPrecision() const override;

private:
    using Char = typename Stream::char_type;

    static constexpr std::size_t kBufferSize = 64 * 1024; // in code units

    // Room for count more code units, handing the buffer over when needed.
    Char* reserve(std::size_t count);
    void appendUnit(Char unit);
    void appendAscii(const char* text, std::size_t length);
    void appendCharacters(const wchar_t* text, std::size_t length);
    // Hands what is buffered to the stream unless buffering is on.
    void settle();
    void handOver();

    Stream* stream;
    bool buffering = false;
    std::unique_ptr<Char[]> buffer; // created on first output
    std::size_t used = 0;
};

extern template class KVL_APP_SERVICE_EXPORT CdualStreamT<std::ostream>;
extern template class KVL_APP_SERVICE_EXPORT CdualStreamT<std::wostream>;
