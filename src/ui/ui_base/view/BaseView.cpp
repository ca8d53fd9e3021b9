#include "ui_base/view/BaseView.h"

#include "ui_base/view/BaseViewController.h"
#include "ui_base/view/BaseViewControllerPrivate.h"
#include "ui_base/view/BaseViewPrivate.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWheelEvent>

namespace Kvl::UiBase {

namespace {

// Offers the event to the controller and falls back on the widget's own
// handler when there is none or it declines. The local reference keeps the
// controller alive should the handler detach it from the view.
template<class Event, class Fallback>
void forward(const std::shared_ptr<BaseViewController>& attached, bool (ViewResponder::*operation)(Event*),
             Event* event, Fallback fallback)
{
    const std::shared_ptr<BaseViewController> controller = attached;
    if (controller && ((*controller).*operation)(event)) {
        // Qt clears the flag of some events (wheel, drag) before delivery; a
        // handled event must not travel on to the parent widget.
        event->accept();
        return;
    }
    fallback(event);
}

} // namespace

BaseView::BaseView(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), d(std::make_unique<BaseViewPrivate>())
{
    setAttribute(Qt::WA_DeleteOnClose);
}

BaseView::~BaseView()
{
    // The controller must not delete this view again while the reference below
    // lets go of it.
    if (d->viewController && d->viewController->d->view == this)
        d->viewController->d->view = nullptr;
    d->viewController.reset();
}

void BaseView::setViewController(BaseViewController* controller)
{
    if (controller == d->viewController.get())
        return;
    if (d->viewController && d->viewController->d->view == this)
        d->viewController->d->view = nullptr;

    // Joins the owner group of a controller that already has a view, or
    // becomes the first owner of a new one.
    std::shared_ptr<BaseViewController> incoming = controller ? controller->shared_from_this() : nullptr;
    if (controller) {
        BaseView* oldView = controller->d->view;
        if (oldView && oldView != this) {
            if (oldView->parentWidget() == nullptr) {
                delete oldView;
            } else {
                // A parented old view survives; it must stop driving a
                // controller that now belongs to this view.
                oldView->d->viewController.reset();
            }
        }
        controller->d->view = this;
    }
    d->viewController = std::move(incoming);
}

BaseViewController* BaseView::getViewController() const
{
    return d->viewController.get();
}

QImage BaseView::shownPicture(const QRect& /*area*/)
{
    return QImage();
}

bool BaseView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance()) {
        if (event->type() == QEvent::ApplicationDeactivate && d->lastPressedKey == Qt::Key_Alt) {
            // The release of an Alt held while another window took over never
            // arrives; without it the controller would believe Alt still held.
            QCoreApplication::postEvent(
                this, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, QString(), false, 1));
        }
    } else if (event->type() == QEvent::Resize && watched == presenterView()) {
        // A presented view covers the view it is presented over.
        resize(static_cast<QWidget*>(watched)->size());
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* BaseView::presenterView() const
{
    const BaseViewController* controller = d->viewController.get();
    const BaseViewController* presenter = controller ? controller->presentingViewController() : nullptr;
    return presenter ? presenter->d->view : nullptr;
}

void BaseView::watchApplicationWhileAltIsHeld()
{
    // Only the application object sees the deactivation; it is watched for
    // as long as an Alt is held, never for every event of the program.
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    if (d->lastPressedKey == Qt::Key_Alt)
        application->installEventFilter(this);
    else
        application->removeEventFilter(this);
}

void BaseView::mousePressEvent(QMouseEvent* event)
{
    const bool secondClickOfDoubleClick = d->doubleClickSeen;
    d->movedSincePress = false;
    d->buttonDown = true;
    if (secondClickOfDoubleClick) {
        QWidget::mousePressEvent(event);
        return;
    }
    forward(d->viewController, &ViewResponder::mousePress, event,
            [this](QMouseEvent* e) { QWidget::mousePressEvent(e); });
}

void BaseView::mouseReleaseEvent(QMouseEvent* event)
{
    d->buttonDown = false;
    if (d->doubleClickSeen)
        QWidget::mouseReleaseEvent(event);
    else
        forward(d->viewController, &ViewResponder::mouseRelease, event,
                [this](QMouseEvent* e) { QWidget::mouseReleaseEvent(e); });
    d->doubleClickSeen = false;
}

void BaseView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A drag followed by a quick click is no double-click.
    if (d->movedSincePress)
        return;
    d->doubleClickSeen = true;
    forward(d->viewController, &ViewResponder::mouseDoubleClick, event,
            [this](QMouseEvent* e) { QWidget::mouseDoubleClickEvent(e); });
}

void BaseView::mouseMoveEvent(QMouseEvent* event)
{
    d->movedSincePress = d->buttonDown;
    forward(d->viewController, &ViewResponder::mouseMove, event,
            [this](QMouseEvent* e) { QWidget::mouseMoveEvent(e); });
}

void BaseView::wheelEvent(QWheelEvent* event)
{
    forward(d->viewController, &ViewResponder::mouseWheel, event, [this](QWheelEvent* e) { QWidget::wheelEvent(e); });
}

void BaseView::keyPressEvent(QKeyEvent* event)
{
    d->lastPressedKey = event->key();
    watchApplicationWhileAltIsHeld();
    forward(d->viewController, &ViewResponder::keyPress, event, [this](QKeyEvent* e) { QWidget::keyPressEvent(e); });
}

void BaseView::keyReleaseEvent(QKeyEvent* event)
{
    forward(d->viewController, &ViewResponder::keyRelease, event,
            [this](QKeyEvent* e) { QWidget::keyReleaseEvent(e); });
    d->lastPressedKey = Qt::Key_unknown;
    watchApplicationWhileAltIsHeld();
}

void BaseView::enterEvent(QEvent* event)
{
    forward(d->viewController, &ViewResponder::mouseEnter, event, [this](QEvent* e) { QWidget::enterEvent(e); });
}

void BaseView::leaveEvent(QEvent* event)
{
    forward(d->viewController, &ViewResponder::mouseLeave, event, [this](QEvent* e) { QWidget::leaveEvent(e); });
}

void BaseView::moveEvent(QMoveEvent* event)
{
    if (const std::shared_ptr<BaseViewController> controller = d->viewController)
        controller->viewDidMove(event);
    QWidget::moveEvent(event);
}

void BaseView::resizeEvent(QResizeEvent* event)
{
    if (const std::shared_ptr<BaseViewController> controller = d->viewController)
        controller->viewDidResize(event);
    QWidget::resizeEvent(event);
}

void BaseView::closeEvent(QCloseEvent* event)
{
    const std::shared_ptr<BaseViewController> controller = d->viewController;
    if (controller && controller->isLoaded() && !controller->viewWillClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void BaseView::dragEnterEvent(QDragEnterEvent* event)
{
    forward(d->viewController, &ViewResponder::mouseDragEnter, event,
            [this](QDragEnterEvent* e) { QWidget::dragEnterEvent(e); });
}

void BaseView::dragMoveEvent(QDragMoveEvent* event)
{
    forward(d->viewController, &ViewResponder::mouseDragMove, event,
            [this](QDragMoveEvent* e) { QWidget::dragMoveEvent(e); });
}

void BaseView::dragLeaveEvent(QDragLeaveEvent* event)
{
    forward(d->viewController, &ViewResponder::mouseDragLeave, event,
            [this](QDragLeaveEvent* e) { QWidget::dragLeaveEvent(e); });
}

void BaseView::dropEvent(QDropEvent* event)
{
    forward(d->viewController, &ViewResponder::mouseDrop, event, [this](QDropEvent* e) { QWidget::dropEvent(e); });
}

void BaseView::showEvent(QShowEvent* event)
{
    setFocus();
    setMouseTracking(true);
    setAcceptDrops(true);
    if (const std::shared_ptr<BaseViewController> controller = d->viewController) {
        if (!controller->isLoaded())
            controller->viewDidLoad();
        controller->viewWillAppear();
    }
    QWidget::showEvent(event);
}

void BaseView::hideEvent(QHideEvent* event)
{
    if (const std::shared_ptr<BaseViewController> controller = d->viewController)
        controller->viewWillDisappear();
    QWidget::hideEvent(event);
    clearFocus();
    setMouseTracking(false);
    setAcceptDrops(false);
}

} // namespace Kvl::UiBase
