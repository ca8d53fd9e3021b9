#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QIntValidator>

namespace Kvl::UiToolkit {

// An integer validator that refuses blank input and a leading zero, so "0" and
// "012" are refused outright; everything else is QIntValidator's answer.
class KVL_UI_TOOLKIT_EXPORT NoBlankIntValidator : public QIntValidator {
    Q_OBJECT

public:
    NoBlankIntValidator(int bottom, int top, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
};

} // namespace Kvl::UiToolkit
