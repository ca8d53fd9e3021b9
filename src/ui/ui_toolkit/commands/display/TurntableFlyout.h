#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QWidget>

#include <memory>

namespace Ui {
class TurntableFlyout;
}

namespace Kvl::UiToolkit {

// The empty 200 x 30 form of the turntable command: a place for turntable
// controls the mesh view does not have yet.
class KVL_UI_TOOLKIT_EXPORT TurntableFlyout : public QWidget {
    Q_OBJECT

public:
    TurntableFlyout();
    ~TurntableFlyout() override;

private:
    std::unique_ptr<Ui::TurntableFlyout> m_form;
};

} // namespace Kvl::UiToolkit
