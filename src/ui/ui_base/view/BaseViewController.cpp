#include "ui_base/view/BaseViewController.h"

#include "ui_base/tooltip/TooltipManager.h"
#include "ui_base/view/BaseView.h"
#include "ui_base/view/BaseViewControllerPrivate.h"

#include <Mavix/Core/Dispatch.h>
#include <app_service/service/ApplicationService.h>

#include <QPointer>
#include <QtDebug>

namespace Kvl::UiBase {

namespace {

// Registration in the shutdown vote needs an owner: a controller driven by its
// view always has one, so a failure here is a misuse worth a warning.
std::shared_ptr<Kvl::Services::ShutdownProtocol> asShutdownVoter(BaseViewController& controller)
{
    try {
        return controller.shared_from_this_as<Kvl::Services::ShutdownProtocol>();
    } catch (const std::bad_weak_ptr&) {
        qWarning("A view controller without an owner cannot take part in the shutdown vote.");
        return nullptr;
    }
}

} // namespace

BaseViewController::BaseViewController() : d(std::make_unique<BaseViewControllerPrivate>())
{
    auto* ownView = new BaseView();
    ownView->setViewController(this);
}

BaseViewController::BaseViewController(BaseView* view) : d(std::make_unique<BaseViewControllerPrivate>())
{
    // The base operation on purpose: an override in a subclass view may
    // expect a fully constructed controller of its own kind.
    if (view != nullptr)
        view->BaseView::setViewController(this);
    else
        qWarning("A view controller was constructed with a null view.");
}

BaseViewController::~BaseViewController()
{
    // A view that is destroying itself has already cleared this pointer.
    if (BaseView* ownView = d->view; ownView != nullptr && ownView->parentWidget() == nullptr) {
        d->view = nullptr;
        delete ownView;
    }
}

void BaseViewController::setView(BaseView* view)
{
    if (view != nullptr && view != d->view)
        view->setViewController(this);
}

BaseView* BaseViewController::getView() const
{
    return d->view;
}

bool BaseViewController::isLoaded() const
{
    return d->loaded;
}

void BaseViewController::show()
{
    if (d->view)
        d->view->show();
}

void BaseViewController::hide()
{
    if (d->view)
        d->view->hide();
}

void BaseViewController::close()
{
    if (d->view)
        d->view->close();
}

void BaseViewController::viewDidLoad()
{
    d->loaded = true;
    if (auto voter = asShutdownVoter(*this))
        Kvl::Services::ApplicationService::GetInstance().addShutdownProtocolDelegate(std::move(voter));
}

void BaseViewController::viewWillAppear()
{
    if (d->floatingWidget) {
        d->floatingWidget->show();
        d->floatingWidget->raise();
    }
    TooltipManager::GetInstance().onViewVisibilityChange(true);
}

void BaseViewController::viewWillDisappear()
{
    if (d->floatingWidget)
        d->floatingWidget->hide();
    TooltipManager::GetInstance().onViewVisibilityChange(false);
}

bool BaseViewController::viewWillClose()
{
    d->loaded = false;
    if (auto voter = asShutdownVoter(*this))
        Kvl::Services::ApplicationService::GetInstance().removeShutdownProtocolDelegate(std::move(voter));
    return true;
}

void BaseViewController::viewDidResize(QResizeEvent*) {}

void BaseViewController::viewDidMove(QMoveEvent*) {}

bool BaseViewController::presentViewController(BaseViewController* child, ETransitionDirection direction)
{
    if (child == nullptr || child == this)
        return false;
    if (askDelegate(&PresentViewProtocol::presentViewController, child, direction))
        return true;

    BaseView* ownView = d->view;
    BaseView* childView = child->d->view;
    if (ownView == nullptr || childView == nullptr)
        return false;

    // The child covers this view exactly, from its top-left corner.
    childView->setParent(ownView);
    childView->setGeometry(QRect(QPoint(0, 0), ownView->size()));
    childView->raise();
    // Keeps the child's view the size of this view at every resize.
    ownView->installEventFilter(childView);

    child->d->presentingViewController = this;
    d->presentedViewController = child;
    child->d->transitionDirection = direction;

    viewWillDisappear();
    // Loads and shows the child at once when this view is visible, otherwise
    // when it is shown.
    childView->show();
    ownView->adjustSize();
    return true;
}

bool BaseViewController::dismissViewController()
{
    if (askDelegate(&PresentViewProtocol::dismissViewController))
        return true;

    // Asked before anything changes, so that a refusal leaves the presentation
    // as it was; the close below then finds the controller unloaded and does
    // not ask again.
    if (d->view && d->loaded && !viewWillClose())
        return false;

    if (BaseViewController* presenter = d->presentingViewController) {
        if (d->view && presenter->d->view)
            presenter->d->view->removeEventFilter(d->view);
        if (presenter->d->presentedViewController)
            presenter->d->presentedViewController = nullptr;
        // Only a presenter on the screen appears again: one whose page was
        // left meanwhile appears when its view is shown, and would otherwise
        // claim the window (its menu bar, its panels) over the page shown.
        if (presenter->d->view == nullptr || presenter->d->view->isVisible())
            presenter->viewWillAppear();
        d->presentingViewController = nullptr;
    }
    d->transitionDirection = ETransitionDirection_None;
    if (d->view)
        d->view->close();
    return true;
}

ETransitionDirection BaseViewController::transitionDirection() const
{
    return d->transitionDirection;
}

BaseViewController* BaseViewController::presentingViewController() const
{
    return d->presentingViewController;
}

BaseViewController* BaseViewController::presentedViewController() const
{
    return d->presentedViewController;
}

bool BaseViewController::isNotificationShowing()
{
    return d->notificationBar && d->notificationBar->isVisible();
}

void BaseViewController::showNotification(const QString& text, ENotificationFadeOption option, int interval,
                                          bool closable, QObject* receiver, const char* member)
{
    // Guarded pointers and a copied signature: the caller may be on another
    // thread and need not keep anything alive until the step runs.
    QPointer<BaseViewController> self(this);
    QPointer<QObject> guardedReceiver(receiver);
    const QByteArray signature = (receiver != nullptr && member != nullptr) ? QByteArray(member) : QByteArray();
    Mavix::Core::dispatchAsync(
        [self, text, option, interval, closable, guardedReceiver, signature] {
            if (!self)
                return;
            if (NotificationBar* bar = self->prepareNotificationBar(guardedReceiver, signature))
                bar->ShowSimpleText(text, option, interval, closable);
        },
        Mavix::Core::eQoSMain);
}

void BaseViewController::showNotification(QWidget* control, ENotificationFadeOption option, int interval, bool closable,
                                          QObject* receiver, const char* member)
{
    QPointer<BaseViewController> self(this);
    QPointer<QWidget> guardedControl(control);
    QPointer<QObject> guardedReceiver(receiver);
    const QByteArray signature = (receiver != nullptr && member != nullptr) ? QByteArray(member) : QByteArray();
    Mavix::Core::dispatchAsync(
        [self, guardedControl, option, interval, closable, guardedReceiver, signature] {
            if (!self)
                return;
            NotificationBar* bar = self->prepareNotificationBar(guardedReceiver, signature);
            if (bar == nullptr)
                return;
            if (guardedControl)
                bar->ShowControl(guardedControl, option, interval, closable);
            else
                qWarning("The control of a notification was destroyed before it could be shown.");
        },
        Mavix::Core::eQoSMain);
}

void BaseViewController::hideNotification()
{
    QPointer<BaseViewController> self(this);
    Mavix::Core::dispatchAsync(
        [self] {
            if (self && self->d->notificationBar)
                self->d->notificationBar->ShowSimpleText(QString(), ENotificationFadeOption_FadeOutOnly, 3000, false);
        },
        Mavix::Core::eQoSMain);
}

NotificationBar* BaseViewController::prepareNotificationBar(QObject* receiver, const QByteArray& member)
{
    if (!d->view) {
        qWarning("A notification of a view controller without a view is dropped.");
        return nullptr;
    }
    if (!d->notificationBar) {
        initializeNotificationBar();
        d->floatingWidget->updateGeometry();
        d->floatingWidget->show();
        d->floatingWidget->raise();
        d->view->setFocus();
    }
    NotificationBar* bar = d->notificationBar;
    QObject::disconnect(bar, SIGNAL(mouseClicked()), nullptr, nullptr);
    if (receiver != nullptr && !member.isEmpty()
        && !QObject::connect(bar, SIGNAL(mouseClicked()), receiver, member.constData()))
        qWarning("The notification bar could not be connected to %s.", member.constData());
    return bar;
}

void BaseViewController::initializeNotificationBar()
{
    // Made inside the panel: a child of the view would get a native window
    // of its own there, translucent and so of another depth than the opaque
    // panel it is moved into, which the window system refuses to draw.
    d->floatingWidget = new FloatingWidget(d->view);
    d->notificationBar = new NotificationBar(d->floatingWidget);
    d->floatingWidget->addWidget(d->notificationBar);
}

} // namespace Kvl::UiBase
