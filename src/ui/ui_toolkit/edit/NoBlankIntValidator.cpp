/*
 * Refuses blank text and a leading zero digit of any script before the inherited check; testing
 * for blank first keeps at(0) in bounds.
 */
#include "NoBlankIntValidator.h"

namespace Kvl::UiToolkit {

NoBlankIntValidator::NoBlankIntValidator(int bottom, int top, QObject* parent) : QIntValidator(bottom, top, parent) {}

QValidator::State NoBlankIntValidator::validate(QString& input, int& pos) const
{
    if (input.isEmpty() || input.at(0).digitValue() == 0) {
        return Invalid;
    }
    return QIntValidator::validate(input, pos);
}

} // namespace Kvl::UiToolkit
