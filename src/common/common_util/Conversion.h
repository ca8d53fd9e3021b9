#pragma once

#include <kvl_common_util_export.h>

#include <Mavix/Objects/Color.h>

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace Kvl::Utilities {

// Conversions between Qt values, the mesh framework's colours and display texts.
class KVL_COMMON_UTIL_EXPORT Conversion {
public:
    Conversion() = delete;

    // Channels divided by 255; the alpha channel is dropped.
    static Mavix::Objects::Color3 ToColor3(const QColor& color);
    // Channels, alpha included, divided by 255.
    static Mavix::Objects::Color4 ToColor4(const QColor& color);
    // "r, g, b" or "r, g, b, a": decimal integers 0..255, blanks around each
    // part allowed, alpha 255 when absent. Any other text (wrong number of
    // parts, a part that is not such a number) gives opaque black, a warning,
    // and false in *ok.
    static Mavix::Objects::Color4 ToColor4(const QString& text, bool* ok = nullptr);
    // Split at "," keeping empty parts: 3 parts give an opaque colour, 4 parts
    // one with alpha; a part that is not a number counts as 0. Any other count,
    // or a number outside 0..255, gives an invalid QColor.
    static QColor ToQColor(const QString& text);

    // The size in the largest of Byte, KB, MB, GB, TB, PB (steps of 1024) it
    // reaches, with one decimal: 1536 gives "1.5 KB".
    static QString BytesToString(qint64 bytes);
    // A short count: below 1000 as is, then "<n>k" (whole thousands), then
    // "<n>M" with precision (clamped to 0..4) decimals.
    static QString NumbersToString(qint64 value, int precision);
    // Reads a non-negative count: a base-10 integer, or a decimal number with a
    // K or M suffix (either case) that scales it by 1000 or 1000000, truncated.
    // count is written only when true is returned.
    static bool StringToNumber(const QString& text, qint64& count);
};

} // namespace Kvl::Utilities
