#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QWidget>

#include <memory>

namespace Ui {
class EnvironmentFlyout;
}

namespace Kvl::UiToolkit {

// The environment flyout's form: four checkable buttons, bounding box,
// ground shadow, coordinate grid and no environment. A button's change of
// state, clicked or set, goes out as its Toggle signal; the set slots show
// the commands' states. Hiding it announces CloseFlyout.
class KVL_UI_TOOLKIT_EXPORT EnvironmentFlyout : public QWidget {
    Q_OBJECT

public:
    EnvironmentFlyout();
    ~EnvironmentFlyout() override;

signals:
    void CloseFlyout();
    void ToggleBoundingBox(bool checked);
    void ToggleGroundShadow(bool checked);
    void ToggleCoordinateGrid(bool checked);
    void ToggleNothingness(bool checked);

public slots:
    void setBoundingBoxChecked(bool checked);
    void setGroundShadowChecked(bool checked);
    void setCoordinateGridChecked(bool checked);
    void setNothingnessChecked(bool checked);
    void setBoundingBoxEnabled(bool enabled);
    void setGroundShadowEnabled(bool enabled);
    void setCoordinateGridEnabled(bool enabled);
    void setNothingnessEnabled(bool enabled);

protected slots:
    // Connected by object name.
    void on_boundingbox_button_toggled(bool checked);
    void on_groundshadow_button_toggled(bool checked);
    void on_coordinategrid_button_toggled(bool checked);
    void on_nothingness_button_toggled(bool checked);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Ui::EnvironmentFlyout> m_form;
};

} // namespace Kvl::UiToolkit
