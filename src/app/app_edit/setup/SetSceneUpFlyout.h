#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

#include <memory>

namespace Ui {
class SetSceneUpFlyout;
}

namespace Kvl::AppEdit {

// The panel of "Set scene upright": the orientation tool (the view says
// which way is up) or a picked surface, and quarter turns of the view about
// its vertical, horizontal and view axes. Every show starts in the
// orientation tool.
class KVL_APP_EDIT_EXPORT SetSceneUpFlyout : public QWidget {
    Q_OBJECT

public:
    explicit SetSceneUpFlyout(QWidget* parent = nullptr);
    ~SetSceneUpFlyout() override;

    // Checks the orientation tool and reports it with ToggleBrush(false).
    void chooseOrientationTool();

signals:
    // The flyout's reset, passed on to whoever follows the panel's values.
    void ResetValues();
    // 0 vertical, 1 horizontal, 2 view axis.
    void RotateAlongAxis(int axis);
    // True for "Pick a surface".
    void ToggleBrush(bool pick);
    void FlyoutVisible();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::SetSceneUpFlyout> m_form;
};

} // namespace Kvl::AppEdit
