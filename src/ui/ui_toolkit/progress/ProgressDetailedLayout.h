#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/dialog/SDialog.h>

#include <QPointer>

#include <memory>

namespace Kvl::UiToolkit {

class ProgressIndicator;

class ProgressDetailedLayoutPrivate {
public:
    virtual ~ProgressDetailedLayoutPrivate();

    // Its parent is the layout's parent, which may go first.
    QPointer<ProgressIndicator> indicator;
};

// An empty frameless companion of the progress panel that holds a hidden
// indicator and paints nothing.
class KVL_UI_TOOLKIT_EXPORT ProgressDetailedLayout : public SDialog {
    Q_OBJECT

public:
    explicit ProgressDetailedLayout(QWidget* parent = nullptr);
    ~ProgressDetailedLayout() override;

    ProgressIndicator* Indicator() const;

protected:
    ProgressDetailedLayout(ProgressDetailedLayoutPrivate& dd, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    std::unique_ptr<ProgressDetailedLayoutPrivate> d;
};

} // namespace Kvl::UiToolkit
