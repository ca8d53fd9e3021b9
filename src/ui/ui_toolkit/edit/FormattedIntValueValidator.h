#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QValidator>

namespace Kvl::UiToolkit {

// Accepts a count written the way the program formats counts ("12,345",
// "12.3k", "4M") when it lies within the value range, and refuses everything
// else: it has no Intermediate answer.
class KVL_UI_TOOLKIT_EXPORT FormattedIntValueValidator : public QValidator {
    Q_OBJECT

public:
    static constexpr qint64 DefaultMinimum = 0;
    static constexpr qint64 DefaultMaximum = 2147483647;

    // The flag is kept for callers and has no effect.
    explicit FormattedIntValueValidator(bool unused = false, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    // Replaces both bounds; a minimum above the maximum accepts nothing.
    virtual void SetValueRanges(qint64 minimum, qint64 maximum);

private:
    qint64 m_minimum = DefaultMinimum;
    qint64 m_maximum = DefaultMaximum;
};

} // namespace Kvl::UiToolkit
