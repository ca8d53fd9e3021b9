#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QWidget>

#include <memory>

namespace Ui {
class SetOrientationFlyout;
}

namespace Kvl::UiToolkit {

// Three buttons that ask to turn the view: about the vertical axis (0), the
// horizontal axis (1) and the view's own axis (2). Hiding the form, for
// whatever reason, asks to close the flyout.
class KVL_UI_TOOLKIT_EXPORT SetOrientationFlyout : public QWidget {
    Q_OBJECT

public:
    SetOrientationFlyout();
    ~SetOrientationFlyout() override;

signals:
    void RotateAlongAxis(int axis);
    void CloseFlyout();

private slots:
    void on_rotateAlongUp_button_clicked();
    void on_rotateAlongRight_button_clicked();
    void on_rotateAlongFront_button_clicked();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Ui::SetOrientationFlyout> m_form;
};

} // namespace Kvl::UiToolkit
