#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

#include <memory>

namespace Ui {
class SmoothBoundaryFlyout;
}

namespace Kvl::AppEdit {

class EditableMeshVC;

// The panel of the smooth boundary command: the hint to select a boundary,
// above the frame's Apply.
class KVL_APP_EDIT_EXPORT SmoothBoundaryFlyout : public QWidget {
    Q_OBJECT

public:
    explicit SmoothBoundaryFlyout(EditableMeshVC* controller, QWidget* parent = nullptr);
    ~SmoothBoundaryFlyout() override;

private:
    std::unique_ptr<Ui::SmoothBoundaryFlyout> m_form;
};

} // namespace Kvl::AppEdit
