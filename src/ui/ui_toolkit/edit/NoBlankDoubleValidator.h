#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QDoubleValidator>

namespace Kvl::UiToolkit {

// A decimal validator in standard notation for fields that must not stay blank:
// blank input is Intermediate (the user is still typing) unless the field was
// made to accept blanks; a value above the top is Intermediate and fixes up to
// the top; a leading decimal point or leading zeros are Intermediate and fixed
// up ("05" to "5", ".5" to "0.5"). Text that is not a number, or not a finite
// one, is never Acceptable.
class KVL_UI_TOOLKIT_EXPORT NoBlankDoubleValidator : public QDoubleValidator {
    Q_OBJECT

public:
    NoBlankDoubleValidator(double bottom, double top, int decimals, QObject* parent = nullptr,
                           bool acceptBlank = false);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    bool AcceptsBlank() const;

private:
    bool m_acceptBlank;
};

} // namespace Kvl::UiToolkit
