#pragma once

#include "FillButtonsPanel.h"
#include <kvl_app_edit_export.h>

#include <memory>

namespace Ui {
class BridgeToolFlyout;
}

namespace Kvl::AppEdit {

// The panel of the bridge command: the hint to select two edges and the
// "Flat" and "Smooth" buttons that bridge them.
class KVL_APP_EDIT_EXPORT BridgeToolFlyout : public FillButtonsPanel {
    Q_OBJECT

public:
    explicit BridgeToolFlyout(QWidget* parent = nullptr);
    ~BridgeToolFlyout() override;

private:
    std::unique_ptr<Ui::BridgeToolFlyout> m_form;
};

} // namespace Kvl::AppEdit
