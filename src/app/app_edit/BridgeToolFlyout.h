#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

#include <memory>

namespace Ui {
class BridgeToolFlyout;
}

namespace Kvl::AppEdit {

// The panel of the bridge command: the hint to select two edges and the
// "Flat" and "Smooth" buttons that bridge them.
class KVL_APP_EDIT_EXPORT BridgeToolFlyout : public QWidget {
    Q_OBJECT

public:
    explicit BridgeToolFlyout(QWidget* parent = nullptr);
    ~BridgeToolFlyout() override;

    void setFillEnabled(bool enabled);
    bool fillEnabled() const;

signals:
    void FlatFill();
    void SmoothFill();

private slots:
    void on_flat_button_clicked();
    void on_smooth_button_clicked();

private:
    std::unique_ptr<Ui::BridgeToolFlyout> m_form;
};

} // namespace Kvl::AppEdit
