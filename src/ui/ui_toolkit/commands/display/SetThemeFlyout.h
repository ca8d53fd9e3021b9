#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QWidget>

#include <memory>

class QButtonGroup;

namespace Ui {
class SetThemeFlyout;
}

namespace Kvl::UiToolkit {

// Two exclusive buttons, light (0) and dark (1); the checked one shows the
// theme chosen last in the form. Hiding the form asks to close the flyout.
class KVL_UI_TOOLKIT_EXPORT SetThemeFlyout : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLightTheme = 0;
    static constexpr int kDarkTheme = 1;

    SetThemeFlyout();
    ~SetThemeFlyout() override;

    // The index the checked button stands for.
    int checkedThemeIndex() const;

signals:
    void SetThemeIndex(int index);
    void CloseFlyout();

public slots:
    // Shows an index set elsewhere; any other value than 0 or 1 changes
    // nothing. Emits nothing.
    void onSetThemeIndex(int index);

private slots:
    void on_lighttheme_button_clicked();
    void on_darktheme_button_clicked();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Ui::SetThemeFlyout> m_form;
    QButtonGroup* m_buttons;
};

} // namespace Kvl::UiToolkit
