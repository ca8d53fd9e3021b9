#pragma once

#include <ui_base/tooltip/ATooltipEx.h>

class QLabel;

namespace Kvl::UiBase {

class TooltipExPrivate;

// The help tooltip: bold title, content text, an info icon that expands the
// advanced pages on hover, and a footer line.
class KVL_UI_BASE_EXPORT TooltipEx : public ATooltipEx {
    Q_OBJECT

public:
    explicit TooltipEx(QWidget* parent = nullptr);
    ~TooltipEx() override;

    int GetAdvancedWidgetMargins() const override;
    void SetParams(const QString& title, const QString& content, QStackedWidget* advanced, bool fixedMaxWidth,
                   int maxWidth, EWidgetExVisibility visibility) override;
    bool IsAdvancedWidgetVisible() const override;

    QLabel* TitleLabel() const;
    QLabel* ContentLabel() const;
    QLabel* InfoLabel() const;
    QLabel* FooterLabel() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void SetHeightOnAdvancedWidgetHidden(int width) override;
    void OnAdvancedWidgetVisibilityChange(bool visible) override;
    void AddWidgetToLayout(QWidget* widget) override;

private:
    TooltipExPrivate* d_func() const;
    void SetupForm();
};

} // namespace Kvl::UiBase
