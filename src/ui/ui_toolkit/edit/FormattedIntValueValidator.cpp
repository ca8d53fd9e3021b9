/*
 * Turns the text into a count through Mavix's format parser and answers Acceptable only for a
 * parsed count between the two bounds, both included.
 */
#include "FormattedIntValueValidator.h"

#include <Mavix/Objects/Util.h>

#include <cstdint>

namespace Kvl::UiToolkit {

FormattedIntValueValidator::FormattedIntValueValidator(bool /*unused*/, QObject* parent) : QValidator(parent) {}

QValidator::State FormattedIntValueValidator::validate(QString& input, int& /*pos*/) const
{
    int64_t count = 0;
    if (!Mavix::Objects::Util::GetCountFromFormatString(input.toStdWString(), false, count)) {
        return Invalid;
    }
    // With the default bounds, 0 and 2147483647 themselves pass while -1 is Invalid.
    return m_minimum <= count && count <= m_maximum ? Acceptable : Invalid;
}

void FormattedIntValueValidator::fixup(QString& input) const
{
    QValidator::fixup(input);
}

void FormattedIntValueValidator::SetValueRanges(qint64 minimum, qint64 maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

} // namespace Kvl::UiToolkit
