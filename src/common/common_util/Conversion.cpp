#include "Conversion.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QtDebug>

#include <array>
#include <optional>

namespace Kvl::Utilities {

namespace {

constexpr float channelScale = 255.0f;
constexpr int maxChannel = 255;

float ToUnit(int channel)
{
    return static_cast<float>(channel) / channelScale;
}

bool IsChannel(int value)
{
    return value >= 0 && value <= maxChannel;
}

// Parses "r,g,b[,a]" strictly: every part a decimal integer 0..255.
std::optional<std::array<int, 4>> ParseChannels(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    std::array<int, 4> channels{0, 0, 0, maxChannel};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int value = parts[i].trimmed().toInt(&ok, 10);
        if (!ok || !IsChannel(value))
            return std::nullopt;
        channels[static_cast<size_t>(i)] = value;
    }
    return channels;
}

constexpr const char* translationContext = "Kvl::Utilities::Conversion";
constexpr const char* thousandsFormat = QT_TRANSLATE_NOOP("Kvl::Utilities::Conversion", "%1k");
constexpr const char* millionsFormat = QT_TRANSLATE_NOOP("Kvl::Utilities::Conversion", "%1M");

QString Translated(const char* text)
{
    return QCoreApplication::translate(translationContext, text);
}

// "digits[.digits]" times 10^decimals, truncated. Worked on the digits rather
// than through a double, so that "1.001K" is 1001 and not 1000.
std::optional<qint64> ScaleDecimal(const QString& text, int decimals)
{
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]*)(?:\\.([0-9]*))?")));
    const QRegularExpressionMatch match = decimal.match(text);
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        return std::nullopt;
    const QString fraction = match.captured(2).leftJustified(decimals, QLatin1Char('0'), true);
    const QString digits = match.captured(1) + fraction;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 10); // fails on overflow
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

Mavix::Objects::Color3 Conversion::ToColor3(const QColor& color)
{
    Mavix::Objects::Color3 result;
    result.r = ToUnit(color.red());
    result.g = ToUnit(color.green());
    result.b = ToUnit(color.blue());
    return result;
}

Mavix::Objects::Color4 Conversion::ToColor4(const QColor& color)
{
    Mavix::Objects::Color4 result;
    result.r = ToUnit(color.red());
    result.g = ToUnit(color.green());
    result.b = ToUnit(color.blue());
    result.a = ToUnit(color.alpha());
    return result;
}

Mavix::Objects::Color4 Conversion::ToColor4(const QString& text, bool* ok)
{
    const auto channels = ParseChannels(text);
    if (ok)
        *ok = channels.has_value();
    if (!channels) {
        qWarning("Colour text \"%s\" is not \"r, g, b[, a]\" with parts 0..255; using opaque black",
                 qUtf8Printable(text));
        return Mavix::Objects::Color4{};
    }
    return ToColor4(QColor((*channels)[0], (*channels)[1], (*channels)[2], (*channels)[3]));
}

QColor Conversion::ToQColor(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 3 && parts.size() != 4)
        return QColor();
    std::array<int, 4> channels{0, 0, 0, maxChannel};
    for (int i = 0; i < parts.size(); ++i) {
        const int value = parts[i].trimmed().toInt(); // not a number: 0
        // Checked here because QColor would warn and still give an invalid colour.
        if (!IsChannel(value))
            return QColor();
        channels[static_cast<size_t>(i)] = value;
    }
    return QColor(channels[0], channels[1], channels[2], channels[3]);
}

QString Conversion::BytesToString(qint64 bytes)
{
    static const std::array<const char*, 6> units{"Byte", "KB", "MB", "GB", "TB", "PB"};
    double value = static_cast<double>(bytes);
    size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < units.size()) {
        value /= 1024.0;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

QString Conversion::NumbersToString(qint64 value, int precision)
{
    constexpr qint64 thousand = 1000;
    constexpr qint64 million = 1000000;
    precision = qBound(0, precision, 4);
    if (value < thousand)
        return QString::number(value);
    if (value < million)
        return Translated(thousandsFormat).arg(value / thousand);
    if (precision == 0)
        return Translated(millionsFormat).arg(value / million);
    return Translated(millionsFormat).arg(static_cast<double>(value) / 1000000.0, 0, 'f', precision);
}

bool Conversion::StringToNumber(const QString& text, qint64& count)
{
    if (text.isEmpty())
        return false;
    const QChar last = text.back().toUpper();
    const int decimals = last == QLatin1Char('K') ? 3 : last == QLatin1Char('M') ? 6 : 0;
    std::optional<qint64> value;
    if (decimals == 0) {
        bool ok = false;
        const qint64 parsed = text.toLongLong(&ok, 10);
        if (ok && parsed >= 0)
            value = parsed;
    } else {
        value = ScaleDecimal(text.chopped(1).trimmed(), decimals);
    }
    if (!value)
        return false;
    count = *value;
    return true;
}

} // namespace Kvl::Utilities
