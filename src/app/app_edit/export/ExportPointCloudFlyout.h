#pragma once

#include <kvl_app_edit_export.h>

#include <QPointer>
#include <QWidget>

#include <memory>

class QSpinBox;

namespace Ui {
class ExportPointCloudFlyout;
}

namespace Kvl::Services {
class PointCloudExportParameters;
}

namespace Kvl::UiToolkit {
class MeshViewController;
}

namespace Kvl::AppEdit {

// The point density of an XYZ or PTS export, in points per square metre.
// Point clouds are written in world coordinates, so showing the panel puts
// the grid back into the world system.
class KVL_APP_EDIT_EXPORT ExportPointCloudFlyout : public QWidget {
    Q_OBJECT

public:
    explicit ExportPointCloudFlyout(Kvl::UiToolkit::MeshViewController* controller, QWidget* parent = nullptr);
    ~ExportPointCloudFlyout() override;

    void fillParameters(Kvl::Services::PointCloudExportParameters& parameters) const;
    QSpinBox* densitySpinBox() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::ExportPointCloudFlyout> m_form;
    QPointer<Kvl::UiToolkit::MeshViewController> m_controller;
};

} // namespace Kvl::AppEdit
