#pragma once

#include "kvl_ui_base_export.h"

#include <QSize>
#include <QWidget>

namespace Kvl::UiBase {

// A plain widget whose size hint is decided by whoever lays it out.
class KVL_UI_BASE_EXPORT LayoutBaseWidget : public QWidget {
    Q_OBJECT

public:
    explicit LayoutBaseWidget(QWidget* parent = nullptr);

    void SetSizeHint(QSize size);
    // (-1, -1), the invalid size, until a size hint is set.
    QSize sizeHint() const override;

private:
    QSize sizeHint_ = QSize(-1, -1);
};

} // namespace Kvl::UiBase
