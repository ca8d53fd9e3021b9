#pragma once

#include "kvl_ui_base_export.h"

#include <QWidget>

class QLabel;

namespace Kvl::UiBase {

// Plain white label panel: the usual control of a TooltipWrapper, fed by its
// UpdateTooltipText signal.
class KVL_UI_BASE_EXPORT DefaultTooltip : public QWidget {
    Q_OBJECT

public:
    explicit DefaultTooltip(QWidget* parent = nullptr);
    ~DefaultTooltip() override;

    void SetBackgroundColor(const QColor& colour);
    QString Text() const;

public slots:
    void onUpdateTooltip(const QString& text);

private:
    QLabel* m_label = nullptr;
};

} // namespace Kvl::UiBase
