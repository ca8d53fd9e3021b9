/*
 * Collects formatted output in a buffer of the stream's own character type and passes it on in
 * blocks. Each output operation turns its value into characters, appends them through reserve and
 * ends in settle, which empties the buffer unless buffering is on. Numbers are first formatted as
 * ASCII and then widened, so narrow and wide streams get the same digits. The stream is used until
 * the destructor's last write and must outlive the adapter.
 */
#include "CdualStreamT.h"

#include "CxmlRealFormat.h"

#include <algorithm>
#include <charconv>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

namespace {

// Precisions to_chars formats on the stack; others take the stream path.
constexpr std::streamsize kMaxDirectPrecision = 40;
// Enough for the longest direct number: at precision 40 a sign, a digit, the point, 39 digits and
// an exponent such as e-308 make 47 characters. The to_chars calls rely on this and do not look at
// the error code.
constexpr std::size_t kNumberBufferSize = 64;
// The precision the formatter writes doubles with, which has a fast path.
constexpr std::streamsize kFastPrecision = 17;
// Most code units one character takes in UTF-8.
constexpr std::size_t kMaxUtf8Units = 4;

// Numbers in classic notation, independent of the stream's and the
// process's locale, with the given precision and the stream's float
// notation. Used for the notations to_chars cannot reproduce exactly.
template<class Stream>
std::string formatWithStream(const Stream& stream, double value, std::streamsize precision)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // Only these flags are carried over; others set on the stream, such as showpos or uppercase,
    // do not reach the number, just as they do not in the to_chars path.
    text.flags(stream.flags() & (std::ios_base::floatfield | std::ios_base::showpoint));
    text.precision(precision);
    text << value;
    return text.str();
}

template<class Integer>
std::size_t formatInteger(char (&text)[kNumberBufferSize], Integer value)
{
    const std::to_chars_result result = std::to_chars(text, text + kNumberBufferSize, value);
    return static_cast<std::size_t>(result.ptr - text);
}

// UTF-8 of code (already one XML can carry) into out; returns the units.
std::size_t encodeUtf8(std::uint32_t code, char* out)
{
    // The caller must have dealt with codes below 0x80; here they would get an invalid two-byte
    // form.
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

} // namespace

template<class Stream>
CdualStreamT<Stream>::~CdualStreamT()
{
    // Writes out what is still buffered, even if buffering was never switched off.
    handOver();
}

// Makes room for count units and returns where they go. It does not advance used: the caller adds
// what it really wrote. The count must not exceed kBufferSize, and the pointer holds only until
// the next reserve, which may start the buffer over.
template<class Stream>
typename CdualStreamT<Stream>::Char* CdualStreamT<Stream>::reserve(std::size_t count)
{
    if (!buffer) {
        buffer.reset(new Char[kBufferSize]);
    }
    if (used + count > kBufferSize) {
        handOver();
    }
    return buffer.get() + used;
}

template<class Stream>
void CdualStreamT<Stream>::appendUnit(Char unit)
{
    *reserve(1) = unit;
    ++used;
}

template<class Stream>
void CdualStreamT<Stream>::appendAscii(const char* text, std::size_t length)
{
    while (length > 0) {
        // Capped to meet the limit of reserve; a longer text passes through the buffer in several
        // blocks.
        const std::size_t chunk = std::min(length, kBufferSize);
        Char* out = reserve(chunk);
        for (std::size_t index = 0; index < chunk; ++index) {
            // Through unsigned char, so that on a wide stream the byte 0xE9 becomes U+00E9 and not
            // a sign-extended value.
            out[index] = static_cast<Char>(static_cast<unsigned char>(text[index]));
        }
        used += chunk;
        text += chunk;
        length -= chunk;
    }
}

// Narrow: UTF-8, code points XML cannot carry as U+FFFD (see appendUtf8);
// wide: as they stand.
template<class Stream>
void CdualStreamT<Stream>::appendCharacters(const wchar_t* text, std::size_t length)
{
    if constexpr (std::is_same_v<Stream, std::ostream>) {
        for (std::size_t index = 0; index < length; ++index) {
            // Room for the longest form is asked for before the code is known, so the buffer may
            // be handed over with up to three units still free.
            char* out = reserve(kMaxUtf8Units);
            std::uint32_t code = static_cast<std::uint32_t>(text[index]);
            if (code < 0x80) {
                *out = static_cast<char>(code);
                ++used;
                continue;
            }
            if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
                code = 0xFFFD;
            }
            used += encodeUtf8(code, out);
        }
    } else {
        while (length > 0) {
            const std::size_t chunk = std::min(length, kBufferSize);
            std::copy(text, text + chunk, reserve(chunk));
            used += chunk;
            text += chunk;
            length -= chunk;
        }
    }
}

// Called at the end of an operation, not per character, so that without buffering a text still
// reaches the stream in one write as long as it fits the buffer.
template<class Stream>
void CdualStreamT<Stream>::settle()
{
    if (!buffering) {
        handOver();
    }
}

template<class Stream>
void CdualStreamT<Stream>::handOver()
{
    // Also covers a buffer that was never allocated. The write is unformatted, so the stream's
    // width and fill do not apply. Its success is not checked here; a failure shows only in the
    // stream's own state.
    if (used > 0) {
        stream->write(buffer.get(), static_cast<std::streamsize>(used));
        used = 0;
    }
}

template<class Stream>
void CdualStreamT<Stream>::setBuffering(bool on)
{
    buffering = on;
    if (!on) {
        handOver();
    }
}

template<class Stream>
CdualStream& CdualStreamT<Stream>::put(wchar_t character)
{
    // Goes through write to be encoded: on a narrow stream U+00E9 becomes two bytes here, while
    // the char overload passes the byte 0xE9 on as one.
    return write(&character, 1);
}

template<class Stream>
CdualStream& CdualStreamT<Stream>::put(char character)
{
    appendUnit(static_cast<Char>(static_cast<unsigned char>(character)));
    settle();
    return *this;
}

template<class Stream>
CdualStream& CdualStreamT<Stream>::operator<<(double value)
{
    return writeReal(value, stream->precision());
}

// The general notation at a positive precision is printf's %.*g, which is
// what to_chars produces (nan, inf and -0 spelled alike); the other
// notations go through a stream, so the text is the same in every case.
template<class Stream>
CdualStream& CdualStreamT<Stream>::writeReal(double value, std::streamsize precision)
{
    // No floatfield bit set means the general notation; fixed, scientific and hexfloat each set at
    // least one and so take the stream path.
    const std::ios_base::fmtflags notation = stream->flags() & (std::ios_base::floatfield | std::ios_base::showpoint);
    if (notation != std::ios_base::fmtflags() || precision < 1 || precision > kMaxDirectPrecision) {
        const std::string text = formatWithStream(*stream, value, precision);
        return writeAscii(text.data(), text.size());
    }
    char text[kNumberBufferSize];
    static_assert(CxmlRealFormat::kMaxLength <= kNumberBufferSize, "room for the fast notation");
    if (precision == kFastPrecision) {
        const std::size_t length = CxmlRealFormat::formatSeventeenDigits(value, text);
        // A length of 0 counts as no result from the fast path, and to_chars below formats the
        // value instead.
        if (length > 0) {
            return writeAscii(text, length);
        }
    }
    // The value 0.1 gives 0.10000000000000001 at precision 17 and 0.1 at precision 6.
    const std::to_chars_result result =
        std::to_chars(text, text + kNumberBufferSize, value, std::chars_format::general, static_cast<int>(precision));
    return writeAscii(text, static_cast<std::size_t>(result.ptr - text));
}

template<class Stream>
CdualStream& CdualStreamT<Stream>::operator<<(bool value)
{
    return put(value ? '1' : '0');
}

template<class Stream>
CdualStream& CdualStreamT<Stream>::operator<<(unsigned int value)
{
    char text[kNumberBufferSize];
    // The array is passed as a pointer and the length is an argument, so the digits are in place
    // before writeAscii starts to read.
    return writeAscii(text, formatInteger(text, value));
}

template<class Stream>
CdualStream& CdualStreamT<Stream>::operator<<(int value)
{
    char text[kNumberBufferSize];
    return writeAscii(text, formatInteger(text, value));
}

template<class Stream>
CdualStream& CdualStreamT<Stream>::operator<<(const std::wstring& text)
{
    // Passes the size along, so a zero character inside the text does not end it.
    return write(text.data(), text.size());
}

template<class Stream>
CdualStream& CdualStreamT<Stream>::write(const wchar_t* text, std::size_t length)
{
    appendCharacters(text, length);
    settle();
    return *this;
}

template<class Stream>
CdualStream& CdualStreamT<Stream>::writeAscii(const char* text, std::size_t length)
{
    appendAscii(text, length);
    settle();
    return *this;
}

template<class Stream>
int CdualStreamT<Stream>::charSize() const
{
    // Told from the stream type, not from the size of Char.
    return std::is_same_v<Stream, std::ostream> ? 1 : 2;
}

template<class Stream>
CdualStream& CdualStreamT<Stream>::writeXmlDeclaration()
{
    static const std::string declaration = std::is_same_v<Stream, std::ostream>
                                               ? "<?xml version=\"1.0\" encoding=\"UTF-8\""
                                               : "<?xml version=\"1.0\" encoding=\"UTF-16\"";
    return writeAscii(declaration.data(), declaration.size());
}

template<class Stream>
std::streamsize CdualStreamT<Stream>::setPrecision(std::streamsize precision)
{
    // Changes the stream itself, so other users of it see the new precision too. It applies to
    // later doubles written with operator<<; a call of writeReal keeps the precision it is given.
    return stream->precision(precision);
}

template<class Stream>
std::streamsize CdualStreamT<Stream>::getPrecision() const
{
    return stream->precision();
}

// The member bodies are in this source file, so other sources can link only against these two
// instantiations. Another stream type would need its own line here, and the tests for std::ostream
// above would treat it as wide.
template class CdualStreamT<std::ostream>;
template class CdualStreamT<std::wostream>;
