#pragma once

#include "kvl_ui_base_export.h"

#include <QWidget>

class QLabel;

namespace Kvl::UiToolkit {

// Example of an advanced page for extended tooltips: a rich text and a picture.
class KVL_UI_BASE_EXPORT SampleInnerTooltip : public QWidget {
    Q_OBJECT

public:
    explicit SampleInnerTooltip(QWidget* parent = nullptr);
    ~SampleInnerTooltip() override;

    QLabel* TextLabel() const;
    QLabel* PictureLabel() const;

private:
    QLabel* m_text = nullptr;
    QLabel* m_picture = nullptr;
};

} // namespace Kvl::UiToolkit
