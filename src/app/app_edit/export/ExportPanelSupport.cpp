/*
 * Helpers shared by the export panels. Two of them climb the parent chain to reach the enclosing
 * flyout, so a panel needs no pointer to it; the others format a count or pass a request on to the
 * mesh view.
 */
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Objects/Util.h>
#include <app_edit/export/ExportPanelSupport.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_toolkit/commands/environment/CoordinateGridCommand.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QLayout>
#include <QRegularExpression>
#include <QWidget>

namespace Kvl::AppEdit {

void SetFlyoutApplyEnabled(QWidget* widget, bool enabled)
{
    // The search begins at the parent, so a widget that is itself a flyout is not its own match.
    for (QWidget* up = widget != nullptr ? widget->parentWidget() : nullptr; up != nullptr; up = up->parentWidget()) {
        if (auto* flyout = qobject_cast<Kvl::UiBase::FlyoutBase*>(up)) {
            flyout->SetApplyButtonEnabled(enabled);
            return;
        }
    }
}

void FitFlyoutToContent(QWidget* widget)
{
    if (widget == nullptr)
        return;
    // Goes from the inside out, because each parent's size depends on the child already resized.
    // It ends with the flyout, or at the top-level widget if there is none.
    for (QWidget* up = widget; up != nullptr; up = up->parentWidget()) {
        if (up->layout() != nullptr)
            up->layout()->activate();
        up->adjustSize();
        if (qobject_cast<Kvl::UiBase::FlyoutBase*>(up) != nullptr)
            return;
    }
}

QString CountLabel(qint64 count)
{
    QString label = QString::fromStdWString(Mavix::Objects::Util::FormatCount(uint64_t(qMax<qint64>(count, 0)), false));
    // Cuts the decimals without rounding: a label of 1.9k becomes 1k. Negative counts were raised
    // to 0 above.
    label.remove(QRegularExpression(QStringLiteral("\\.\\d*")));
    return label;
}

void SyncCoordinateGrid(Kvl::UiToolkit::MeshViewController* controller, int coordSysType, bool yUp)
{
    if (controller == nullptr)
        return;
    auto* grid = qobject_cast<Kvl::UiToolkit::CoordinateGridCommand*>(
        controller->findCommand(Kvl::UiToolkit::CoordinateGridCommand::className()));
    if (grid != nullptr)
        grid->setCoordSysType(Mavix::Graphics::CoordSysType(coordSysType), yUp);
}

void FitModelIntoView(Kvl::UiToolkit::MeshViewController* controller)
{
    if (controller == nullptr)
        return;
    if (Mavix::Graphics::CameraController* camera = controller->getCameraController())
        camera->fitToScene(1.0f, Mavix::Objects::Vector3<double>(0, 0, 0), true);
}

} // namespace Kvl::AppEdit
