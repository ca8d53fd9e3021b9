#pragma once

#include <ui_base/tooltip/ATooltipEx.h>

class QLabel;
class QToolButton;

namespace Kvl::UiBase {

class InfoDialogPrivate;

// An extended tooltip with a close button whose advanced pages always show;
// flyouts and menu buttons carry one for their longer explanations.
class KVL_UI_BASE_EXPORT InfoDialog : public ATooltipEx {
    Q_OBJECT

public:
    explicit InfoDialog(QWidget* parent = nullptr);
    ~InfoDialog() override;

    int GetAdvancedWidgetMargins() const override;
    // The visibility mode is always eWidgetExAlwaysShown; content has no place in this form.
    void SetParams(const QString& title, const QString& content, QStackedWidget* advanced, bool fixedMaxWidth,
                   int maxWidth, EWidgetExVisibility visibility) override;
    bool IsAdvancedWidgetVisible() const override;

    QLabel* TitleLabel() const;
    QToolButton* CloseButton() const;

signals:
    void VisibilityChanged(bool visible);

public slots:
    void on_close_button_clicked();

protected:
    void SetHeightOnAdvancedWidgetHidden(int width) override;
    void OnAdvancedWidgetVisibilityChange(bool visible) override;
    void AddWidgetToLayout(QWidget* widget) override;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    InfoDialogPrivate* d_func() const;
    void SetupForm();
};

} // namespace Kvl::UiBase
