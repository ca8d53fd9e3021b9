/*
 * Checks a typed e-mail address by the positions of a few characters, working on a trimmed copy
 * and leaving the caller's text as it is.
 */
#include "ui_toolkit/feedback/EmailRule.h"

namespace Kvl::UiToolkit {

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool HasAsciiDigit(const QStringRef& text)
{
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    }
    return false;
}

} // namespace

bool IsAcceptableEmailAddress(const QString& text)
{
    const QString address = text.trimmed();
    if (address.isEmpty() || !IsAsciiLetter(address.at(0)) || address.contains(QLatin1Char(' ')))
        return false;
    const int at = address.indexOf(QLatin1Char('@'));
    if (at < 0 || at != address.lastIndexOf(QLatin1Char('@')))
        return false;
    const int dot = address.lastIndexOf(QLatin1Char('.'));
    // A missing dot gives -1 and fails here as well. In "x.y@z" the last dot is at 1 and the "@"
    // at 3, so it is refused.
    if (dot < at || dot == address.size() - 1)
        return false;
    return !HasAsciiDigit(address.midRef(dot + 1));
}

} // namespace Kvl::UiToolkit
