#pragma once

// The function handed to the web services with every signing: it wraps the
// text it is given, byte by byte, together with a marker of the program's
// own, in a reversible format. The format is a shuffle, not a protection:
// nothing secret may rely on it, and neither the marker nor the wrapped bytes
// are ever logged.
#include "kvl_app_service_export.h"

#include <QByteArray>

namespace Kvl::Services {

// The wrapped length, or -1 for a null text, a text too long for the format's
// 16-bit fields, or a buffer below that length; 0 when nothing was wrapped.
// Without a buffer (or with a capacity of 0 or less) only the length is told.
KVL_APP_SERVICE_EXPORT int SigningCallback(const wchar_t* text, char* buffer, int capacity);

// n bytes into n + 523 bytes: header, marker positions, the data and the
// marker interleaved. Empty for no input, or for more than kMaxWrappedInput bytes.
KVL_APP_SERVICE_EXPORT QByteArray WrapSigningBytes(const QByteArray& input);
// The inverse; false when the lengths, the marker count or the marker do not match.
KVL_APP_SERVICE_EXPORT bool UnwrapSigningBytes(const QByteArray& wrapped, QByteArray& input);

// The 16-bit fields are read back as signed numbers, so the whole buffer must
// stay within 32767 bytes.
constexpr int kMaxWrappedInput = 32767 - 523;

} // namespace Kvl::Services
