/*
 * Puts extra rules in front of QDoubleValidator and leaves it to judge only the text that passes
 * them. Both validate and fixup parse with the validator's locale; validate separates refused text
 * from text that can still be repaired, and fixup repairs a value above the top or a bad leading
 * character.
 */
#include "NoBlankDoubleValidator.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace Kvl::UiToolkit {

namespace {

struct ParsedNumber {
    bool isNumber = false;
    double value = 0.0;
};

// Read in the validator's locale, whose decimal point the rules use.
ParsedNumber ParseNumber(const QLocale& locale, const QString& input)
{
    ParsedNumber parsed;
    parsed.value = locale.toDouble(input, &parsed.isNumber);
    return parsed;
}

} // namespace

NoBlankDoubleValidator::NoBlankDoubleValidator(double bottom, double top, int decimals, QObject* parent,
                                               bool acceptBlank)
    : QDoubleValidator(bottom, top, decimals, parent), m_acceptBlank(acceptBlank)
{
    setNotation(QDoubleValidator::StandardNotation);
}

bool NoBlankDoubleValidator::AcceptsBlank() const
{
    return m_acceptBlank;
}

QValidator::State NoBlankDoubleValidator::validate(QString& input, int& pos) const
{
    const ParsedNumber parsed = ParseNumber(locale(), input);
    // Comes before the test against the top, where infinity would count as just another large
    // number and be fixed up to the top.
    if (parsed.isNumber && !std::isfinite(parsed.value)) {
        return Invalid;
    }
    // Intermediate keeps the text in the field for fixup; Invalid would make a line edit refuse
    // the keystroke.
    if (parsed.isNumber && parsed.value > top()) {
        return Intermediate;
    }
    if (input.isEmpty()) {
        return m_acceptBlank ? Acceptable : Intermediate;
    }
    // Only text that reads as a number may take the zero shortcut: "abc" is not zero.
    if (parsed.isNumber && parsed.value == 0.0) {
        // "00" ends here too, so it does not reach the leading-zero rule below.
        return Acceptable;
    }
    const QChar point = locale().decimalPoint();
    if (decimals() == 0 && input.contains(point)) {
        return Invalid;
    }
    if (input.startsWith(point)) {
        return Intermediate;
    }
    if (input.size() >= 2 && input.at(0) == QLatin1Char('0') && input.at(1) != point) {
        return Intermediate;
    }
    return QDoubleValidator::validate(input, pos);
}

void NoBlankDoubleValidator::fixup(QString& input) const
{
    const ParsedNumber parsed = ParseNumber(locale(), input);
    if (parsed.isNumber && parsed.value > top()) {
        input = QString::number(top(), 'f', decimals());
        return;
    }
    // A lone "0" stays whole. "0.5" first becomes ".5" and gets its zero back below, while "05"
    // simply becomes "5".
    if (input.size() > 1) {
        static const QRegularExpression leadingZeros(QStringLiteral("^[0]*"));
        input.remove(leadingZeros);
    }
    if (!input.isEmpty() && input.startsWith(locale().decimalPoint())) {
        input.prepend(QLatin1Char('0'));
    }
}

} // namespace Kvl::UiToolkit
