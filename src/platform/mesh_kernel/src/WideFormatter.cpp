#include "WideFormatter.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <type_traits>

namespace Mavix::Core {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Field widths and precisions beyond this are taken as a broken format, not
// as a request for megabytes of padding.
constexpr int kMaxField = 1 << 20;
const char kNullText[] = "(null)";

// va_list may be an array type, which cannot be passed by reference safely;
// wrapped in a struct it can, so every reader advances the same list.
struct ArgList {
    va_list ap;
};

enum class ELength { eNone, eHH, eH, eL, eLL, eJ, eZ, eT, eI, eI32, eI64, eLongDouble, eW };

enum class EKind {
    eSigned,
    eUnsigned,
    eFloating,
    ePointer,
    eWideText,
    eNarrowText,
    eWideChar,
    eNarrowChar,
    ePercent,
    eLiteral
};

struct ConversionSpec {
    std::string flags; // subset of "-+ #0", as written
    int width = -1;    // -1: none
    bool widthFromArg = false;
    int precision = -1; // -1: none
    bool precisionFromArg = false;
    ELength length = ELength::eNone;
    wchar_t conversion = 0;
    EKind kind = EKind::eLiteral;
};

// ---- UTF-8 and wide text ---------------------------------------------------

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Decodes one character of wide text starting at text[i] and advances i.
// UTF-16 surrogate pairs are joined where wchar_t has 16 bits.
char32_t NextWide(const wchar_t* text, std::size_t length, std::size_t& i)
{
    const auto unit = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i++]));
    if constexpr (sizeof(wchar_t) == 2) {
        if (unit >= 0xD800 && unit <= 0xDBFF && i < length) {
            const auto low = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ++i;
                return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
        }
    }
    if (IsSurrogate(unit) || unit > 0x10FFFF)
        return kReplacement;
    return unit;
}

// Accepted range of the second byte of a UTF-8 sequence, by its lead byte;
// the narrow ranges exclude overlong forms, surrogates and values > U+10FFFF.
struct LeadInfo {
    int continuationBytes;
    unsigned char secondMin;
    unsigned char secondMax;
};

LeadInfo ClassifyLead(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {1, 0x80, 0xBF};
    if (lead == 0xE0)
        return {2, 0xA0, 0xBF};
    if (lead == 0xED)
        return {2, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {2, 0x80, 0xBF};
    if (lead == 0xF0)
        return {3, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {3, 0x80, 0xBF};
    if (lead == 0xF4)
        return {3, 0x80, 0x8F};
    return {-1, 0, 0};
}

// Decodes one character of UTF-8 starting at text[i] and advances i. A broken
// sequence yields one U+FFFD and resumes at the first byte that broke it.
char32_t NextUtf8(const unsigned char* text, std::size_t length, std::size_t& i)
{
    const unsigned char lead = text[i++];
    if (lead < 0x80)
        return lead;
    const LeadInfo info = ClassifyLead(lead);
    if (info.continuationBytes < 0)
        return kReplacement;
    char32_t cp = lead & (0x3F >> info.continuationBytes);
    for (int k = 0; k < info.continuationBytes; ++k) {
        if (i >= length)
            return kReplacement;
        const unsigned char byte = text[i];
        const unsigned char min = k == 0 ? info.secondMin : 0x80;
        const unsigned char max = k == 0 ? info.secondMax : 0xBF;
        if (byte < min || byte > max)
            return kReplacement;
        cp = (cp << 6) | (byte & 0x3F);
        ++i;
    }
    return cp;
}

std::u32string DecodeWide(const wchar_t* text)
{
    std::u32string out;
    const std::size_t length = std::wcslen(text);
    for (std::size_t i = 0; i < length;)
        out.push_back(NextWide(text, length, i));
    return out;
}

std::u32string DecodeUtf8(const char* text)
{
    std::u32string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const std::size_t length = std::char_traits<char>::length(text);
    for (std::size_t i = 0; i < length;)
        out.push_back(NextUtf8(bytes, length, i));
    return out;
}

// ---- Parsing a conversion --------------------------------------------------

bool IsFlag(wchar_t c)
{
    return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0';
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Reads a decimal field, all of its digits; false when it exceeds kMaxField.
bool ParseNumber(const wchar_t* format, std::size_t& i, int& value)
{
    long long number = 0;
    bool inRange = true;
    while (IsDigit(format[i])) {
        if (inRange)
            number = number * 10 + (format[i] - L'0');
        inRange = inRange && number <= kMaxField;
        ++i;
    }
    value = inRange ? static_cast<int>(number) : kMaxField;
    return inRange;
}

ELength ParseLength(const wchar_t* format, std::size_t& i)
{
    switch (format[i]) {
    case L'h':
        ++i;
        if (format[i] == L'h') {
            ++i;
            return ELength::eHH;
        }
        return ELength::eH;
    case L'l':
        ++i;
        if (format[i] == L'l') {
            ++i;
            return ELength::eLL;
        }
        return ELength::eL;
    case L'j': ++i; return ELength::eJ;
    case L'z': ++i; return ELength::eZ;
    case L't': ++i; return ELength::eT;
    case L'L': ++i; return ELength::eLongDouble;
    case L'w': ++i; return ELength::eW;
    case L'I':
        ++i;
        if (format[i] == L'3' && format[i + 1] == L'2') {
            i += 2;
            return ELength::eI32;
        }
        if (format[i] == L'6' && format[i + 1] == L'4') {
            i += 2;
            return ELength::eI64;
        }
        return ELength::eI;
    default: return ELength::eNone;
    }
}

bool IsIntegerLength(ELength length)
{
    return length != ELength::eLongDouble && length != ELength::eW;
}

bool IsTextLength(ELength length)
{
    return length == ELength::eNone || length == ELength::eH || length == ELength::eL || length == ELength::eW;
}

// The Windows convention: the bare upper-case form is the "other" width, h is
// always narrow, l and w are always wide.
bool IsWideText(wchar_t conversion, ELength length)
{
    if (length == ELength::eH)
        return false;
    if (length == ELength::eL || length == ELength::eW)
        return true;
    return conversion == L's' || conversion == L'c';
}

EKind ClassifyConversion(wchar_t conversion, ELength length)
{
    switch (conversion) {
    case L'd':
    case L'i': return IsIntegerLength(length) ? EKind::eSigned : EKind::eLiteral;
    case L'u':
    case L'x':
    case L'X':
    case L'o': return IsIntegerLength(length) ? EKind::eUnsigned : EKind::eLiteral;
    case L'f':
    case L'F':
    case L'e':
    case L'E':
    case L'g':
    case L'G':
    case L'a':
    case L'A':
        return length == ELength::eNone || length == ELength::eL || length == ELength::eLongDouble ? EKind::eFloating
                                                                                                   : EKind::eLiteral;
    case L'p': return length == ELength::eNone ? EKind::ePointer : EKind::eLiteral;
    case L's':
    case L'S':
        if (!IsTextLength(length))
            return EKind::eLiteral;
        return IsWideText(conversion, length) ? EKind::eWideText : EKind::eNarrowText;
    case L'c':
    case L'C':
        if (!IsTextLength(length))
            return EKind::eLiteral;
        return IsWideText(conversion, length) ? EKind::eWideChar : EKind::eNarrowChar;
    case L'%': return EKind::ePercent;
    default: // %n is refused like any unknown conversion
        return EKind::eLiteral;
    }
}

// Parses the conversion whose '%' is at format[start]; end is set past it.
// A conversion cut off by the end of the format, or with an absurd field, is
// classified eLiteral so that it is copied as written.
ConversionSpec ParseSpec(const wchar_t* format, std::size_t start, std::size_t& end)
{
    ConversionSpec spec;
    std::size_t i = start + 1;
    bool fieldsValid = true;
    while (IsFlag(format[i]))
        spec.flags.push_back(static_cast<char>(format[i++]));
    if (format[i] == L'*') {
        spec.widthFromArg = true;
        ++i;
    } else if (IsDigit(format[i])) {
        fieldsValid = ParseNumber(format, i, spec.width) && fieldsValid;
    }
    if (format[i] == L'.') {
        ++i;
        spec.precision = 0;
        if (format[i] == L'*') {
            spec.precisionFromArg = true;
            ++i;
        } else {
            fieldsValid = ParseNumber(format, i, spec.precision) && fieldsValid;
        }
    }
    spec.length = ParseLength(format, i);
    spec.conversion = format[i];
    if (spec.conversion == 0) {
        end = i;
        spec.kind = EKind::eLiteral;
        return spec;
    }
    end = i + 1;
    spec.kind = fieldsValid ? ClassifyConversion(spec.conversion, spec.length) : EKind::eLiteral;
    return spec;
}

// ---- Reading arguments -----------------------------------------------------

// Applies '*' fields. A negative width means left-justified, a negative
// precision means none, as in C.
void ReadStarFields(ArgList& args, ConversionSpec& spec)
{
    if (spec.widthFromArg) {
        long long width = va_arg(args.ap, int);
        if (width < 0) {
            spec.flags.push_back('-');
            width = -width;
        }
        spec.width = static_cast<int>(width > kMaxField ? kMaxField : width);
    }
    if (spec.precisionFromArg) {
        const int precision = va_arg(args.ap, int);
        spec.precision = precision < 0 ? -1 : (precision > kMaxField ? kMaxField : precision);
    }
}

long long ReadSigned(ArgList& args, ELength length)
{
    switch (length) {
    case ELength::eHH: return static_cast<signed char>(va_arg(args.ap, int));
    case ELength::eH: return static_cast<short>(va_arg(args.ap, int));
    case ELength::eL: return va_arg(args.ap, long);
    case ELength::eLL: return va_arg(args.ap, long long);
    case ELength::eJ: return static_cast<long long>(va_arg(args.ap, std::intmax_t));
    case ELength::eZ: return va_arg(args.ap, std::make_signed_t<std::size_t>);
    case ELength::eT:
    case ELength::eI: return va_arg(args.ap, std::ptrdiff_t);
    case ELength::eI32: return va_arg(args.ap, std::int32_t);
    case ELength::eI64: return va_arg(args.ap, std::int64_t);
    default: return va_arg(args.ap, int);
    }
}

unsigned long long ReadUnsigned(ArgList& args, ELength length)
{
    switch (length) {
    case ELength::eHH: return static_cast<unsigned char>(va_arg(args.ap, int));
    case ELength::eH: return static_cast<unsigned short>(va_arg(args.ap, int));
    case ELength::eL: return va_arg(args.ap, unsigned long);
    case ELength::eLL: return va_arg(args.ap, unsigned long long);
    case ELength::eJ: return static_cast<unsigned long long>(va_arg(args.ap, std::uintmax_t));
    case ELength::eZ:
    case ELength::eI: return va_arg(args.ap, std::size_t);
    case ELength::eT: return static_cast<std::make_unsigned_t<std::ptrdiff_t>>(va_arg(args.ap, std::ptrdiff_t));
    case ELength::eI32: return va_arg(args.ap, std::uint32_t);
    case ELength::eI64: return va_arg(args.ap, std::uint64_t);
    default: return va_arg(args.ap, unsigned int);
    }
}

// wchar_t travels as wint_t, which is itself promoted to int where it is
// narrower than int.
char32_t ReadWideChar(ArgList& args)
{
    using Promoted = std::conditional_t<(sizeof(wint_t) < sizeof(int)), int, wint_t>;
    const auto unit = static_cast<char32_t>(
        static_cast<std::make_unsigned_t<wchar_t>>(static_cast<wchar_t>(va_arg(args.ap, Promoted))));
    return IsSurrogate(unit) || unit > 0x10FFFF ? kReplacement : unit;
}

char32_t ReadNarrowChar(ArgList& args)
{
    const auto byte = static_cast<unsigned char>(va_arg(args.ap, int));
    return byte < 0x80 ? byte : kReplacement; // a lone byte >= 0x80 is no UTF-8 character
}

// ---- Producing output ------------------------------------------------------

bool HasFlag(const ConversionSpec& spec, char flag)
{
    return spec.flags.find(flag) != std::string::npos;
}

// Builds the C library spec "%<flags>*.*<length><conversion>"; width and
// precision are always passed, 0 and -1 standing for "none".
std::string CSpec(const ConversionSpec& spec, const char* length)
{
    std::string out = "%" + spec.flags + "*.*" + length;
    out.push_back(static_cast<char>(spec.conversion));
    return out;
}

template<typename T>
bool AppendCFormatted(std::string& out, const std::string& cSpec, const ConversionSpec& spec, T value)
{
    const int width = spec.width < 0 ? 0 : spec.width;
    char small[128];
    const int needed = std::snprintf(small, sizeof small, cSpec.c_str(), width, spec.precision, value);
    if (needed < 0)
        return false;
    if (static_cast<std::size_t>(needed) < sizeof small) {
        out.append(small, static_cast<std::size_t>(needed));
        return true;
    }
    std::string large(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(large.data(), large.size(), cSpec.c_str(), width, spec.precision, value);
    out.append(large.data(), static_cast<std::size_t>(needed));
    return true;
}

// Pads text (already cut to the precision) to the width, counted in characters.
void AppendPadded(std::string& out, const std::u32string& text, const ConversionSpec& spec)
{
    const std::size_t count = spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < text.size()
                                  ? static_cast<std::size_t>(spec.precision)
                                  : text.size();
    const std::size_t padding = spec.width > 0 && static_cast<std::size_t>(spec.width) > count
                                    ? static_cast<std::size_t>(spec.width) - count
                                    : 0;
    const bool left = HasFlag(spec, '-');
    if (!left)
        out.append(padding, ' ');
    for (std::size_t k = 0; k < count; ++k)
        AppendUtf8(out, text[k]);
    if (left)
        out.append(padding, ' ');
}

void AppendPointer(std::string& out, const ConversionSpec& spec, const void* pointer)
{
    char digits[2 + 2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(digits, sizeof digits, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
    ConversionSpec textSpec = spec;
    textSpec.precision = -1;
    std::u32string text;
    for (const char* c = digits; *c; ++c)
        text.push_back(static_cast<char32_t>(*c));
    AppendPadded(out, text, textSpec);
}

void AppendLiteral(std::string& out, const wchar_t* format, std::size_t start, std::size_t end)
{
    for (std::size_t i = start; i < end;)
        AppendUtf8(out, NextWide(format, end, i));
}

// Appends one conversion; false when the C library refused it, in which case
// the caller copies the conversion as written.
bool AppendConversion(std::string& out, ConversionSpec& spec, ArgList& args)
{
    ReadStarFields(args, spec);
    switch (spec.kind) {
    case EKind::eSigned: return AppendCFormatted(out, CSpec(spec, "ll"), spec, ReadSigned(args, spec.length));
    case EKind::eUnsigned: return AppendCFormatted(out, CSpec(spec, "ll"), spec, ReadUnsigned(args, spec.length));
    case EKind::eFloating:
        if (spec.length == ELength::eLongDouble)
            return AppendCFormatted(out, CSpec(spec, "L"), spec, va_arg(args.ap, long double));
        return AppendCFormatted(out, CSpec(spec, ""), spec, va_arg(args.ap, double));
    case EKind::ePointer: AppendPointer(out, spec, va_arg(args.ap, const void*)); return true;
    case EKind::eWideText: {
        const wchar_t* text = va_arg(args.ap, const wchar_t*);
        AppendPadded(out, text ? DecodeWide(text) : DecodeUtf8(kNullText), spec);
        return true;
    }
    case EKind::eNarrowText: {
        const char* text = va_arg(args.ap, const char*);
        AppendPadded(out, DecodeUtf8(text ? text : kNullText), spec);
        return true;
    }
    case EKind::eWideChar:
    case EKind::eNarrowChar: {
        const char32_t c = spec.kind == EKind::eWideChar ? ReadWideChar(args) : ReadNarrowChar(args);
        spec.precision = -1;
        AppendPadded(out, std::u32string(1, c), spec);
        return true;
    }
    case EKind::ePercent: out.push_back('%'); return true;
    case EKind::eLiteral: break;
    }
    return false;
}

std::string FormatWithArgs(const wchar_t* format, ArgList& args)
{
    std::string out;
    std::size_t i = 0;
    while (format[i] != 0) {
        std::size_t literalEnd = i;
        while (format[literalEnd] != 0 && format[literalEnd] != L'%')
            ++literalEnd;
        AppendLiteral(out, format, i, literalEnd);
        i = literalEnd;
        if (format[i] == 0)
            break;
        std::size_t end = i;
        ConversionSpec spec = ParseSpec(format, i, end);
        if (spec.kind == EKind::eLiteral || !AppendConversion(out, spec, args))
            AppendLiteral(out, format, i, end);
        i = end;
    }
    return out;
}

} // namespace

std::string FormatWide(const wchar_t* format, va_list args)
{
    if (format == nullptr)
        return kNullText;
    ArgList copy;
    va_copy(copy.ap, args);
    std::string out;
    try {
        out = FormatWithArgs(format, copy);
    } catch (...) { // only allocation can fail; logging must not throw
        out.clear();
    }
    va_end(copy.ap);
    return out;
}

std::string WideToUtf8(const wchar_t* text, std::size_t length)
{
    std::string out;
    if (text == nullptr)
        return out;
    try {
        out.reserve(length);
        for (std::size_t i = 0; i < length;)
            AppendUtf8(out, NextWide(text, length, i));
    } catch (...) {
        out.clear();
    }
    return out;
}

std::string WideToUtf8(const std::wstring& text)
{
    return WideToUtf8(text.data(), text.size());
}

} // namespace Mavix::Core
