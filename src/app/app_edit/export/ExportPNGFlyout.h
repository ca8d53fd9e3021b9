#pragma once

#include <kvl_app_edit_export.h>

#include <QColor>
#include <QSize>
#include <QWidget>

#include <memory>

class QAction;
class QActionGroup;
class QComboBox;

namespace Ui {
class ExportPNGFlyout;
}

namespace Kvl::Services {
class PNGExportParameters;
}

namespace Kvl::UiToolkit {
class MeshView;
}

namespace Kvl::AppEdit {

// The image export's size, display mode and projection. The chosen size goes
// to the longer side of the view and the image keeps the view's proportions;
// the picture is what the camera shows when the export starts.
class KVL_APP_EDIT_EXPORT ExportPNGFlyout : public QWidget {
    Q_OBJECT

public:
    ExportPNGFlyout(Kvl::UiToolkit::MeshView* view, QActionGroup* displayModes, QAction* orthoAction,
                    QWidget* parent = nullptr);
    ~ExportPNGFlyout() override;

    void fillParameters(Kvl::Services::PNGExportParameters& parameters) const;
    // The view's camera at `size`, its display mode and the background, for a
    // picture of what the view shows; false when the view has no camera.
    static bool FillViewParameters(Kvl::UiToolkit::MeshView* view, const QSize& size, const QColor& background,
                                   Kvl::Services::PNGExportParameters& parameters);
    QComboBox* sizeComboBox() const;
    // The image size for a view of that size.
    QSize imageSizeFor(const QSize& viewSize) const;

private:
    std::unique_ptr<Ui::ExportPNGFlyout> m_form;
    Kvl::UiToolkit::MeshView* m_view = nullptr;
};

} // namespace Kvl::AppEdit
