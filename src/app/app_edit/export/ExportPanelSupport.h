#pragma once

#include <kvl_app_edit_export.h>

#include <QString>

class QWidget;

namespace Kvl::UiToolkit {
class MeshViewController;
}

namespace Kvl::AppEdit {

// Switches the Apply button of the nearest flyout that holds the widget;
// nothing when no flyout holds it.
void SetFlyoutApplyEnabled(QWidget* widget, bool enabled);

// Fits the widget to its layout, and the flyout that holds it to the widget:
// a flyout sizes itself when it shows, not when its panels come and go.
void FitFlyoutToContent(QWidget* widget);

// A count as the file names show it: the short count label without its
// decimals ("100k" for 100,000).
KVL_APP_EDIT_EXPORT QString CountLabel(qint64 count);

// Shows the coordinate grid in the scene's (1) or the world's (0) system with
// the axis convention; nothing while the grid command is missing.
void SyncCoordinateGrid(Kvl::UiToolkit::MeshViewController* controller, int coordSysType, bool yUp);

// Fits the model into the view; nothing without a camera.
void FitModelIntoView(Kvl::UiToolkit::MeshViewController* controller);

} // namespace Kvl::AppEdit
