#pragma once

#include "FillButtonsPanel.h"
#include <kvl_app_edit_export.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace Ui {
class HoleFillFlyout;
}

namespace Kvl::AppEdit {

// The panel of the hole fill command: the hint to select a boundary, the list
// of the holes the selection touches (their edge counts), and the "Flat" and
// "Smooth" buttons that fill every hole of the list.
class KVL_APP_EDIT_EXPORT HoleFillFlyout : public FillButtonsPanel {
    Q_OBJECT

public:
    explicit HoleFillFlyout(QWidget* parent = nullptr);
    ~HoleFillFlyout() override;

    // One row per hole; an empty list says that no hole borders the selection.
    void setHoles(const std::vector<size_t>& edgeCounts);
    QStringList holeTexts() const;

private:
    std::unique_ptr<Ui::HoleFillFlyout> m_form;
};

} // namespace Kvl::AppEdit
