#pragma once

#include "kvl_ui_base_export.h"
#include "ui_base/command/SharedObject.h"
#include "ui_base/dialog/ENotificationFadeOption.h"
#include "ui_base/view/ETransitionDirection.h"
#include "ui_base/view/PresentViewProtocol.h"
#include "ui_base/view/ViewResponder.h"

#include <Mavix/Core/Delegator.h>
#include <app_service/service/ShutdownProtocol.h>

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QMoveEvent;
class QResizeEvent;
class QWidget;

namespace Kvl::UiBase {

class BaseView;
class NotificationBar;
class BaseViewControllerPrivate;

// The controller half of a screen. Its view owns it and drives its life cycle;
// it declines all input until a subclass takes it, presents other controllers
// over its view (or lets a presentation delegate do so), shows notifications
// floating over the view and, while loaded, takes part in the shutdown vote.
class KVL_UI_BASE_EXPORT BaseViewController : public QObject,
                                              public Mavix::Objects::SharedObject<BaseViewController>,
                                              public ViewResponder,
                                              public Kvl::Services::ShutdownProtocol,
                                              public Mavix::Core::Delegator<PresentViewProtocol> {
    Q_OBJECT

public:
    // Makes its own parentless view, which owns the controller from then on.
    BaseViewController();
    // The view (not null) owns the controller from then on.
    explicit BaseViewController(BaseView* view);
    ~BaseViewController() override;

    // Moves the controller to another view; null or the current view changes nothing.
    virtual void setView(BaseView* view);
    BaseView* getView() const;
    bool isLoaded() const;

    void show();
    void hide();
    void close();

    // Life cycle, called by the view. Overrides call the base operation.
    virtual void viewDidLoad();
    virtual void viewWillAppear();
    virtual void viewWillDisappear();
    // False refuses the close.
    virtual bool viewWillClose();
    virtual void viewDidResize(QResizeEvent* event);
    virtual void viewDidMove(QMoveEvent* event);

    // Shows the child's view over this view, unless the delegate does it.
    // False for a null child, this controller itself, or a child without a view.
    virtual bool presentViewController(BaseViewController* child, ETransitionDirection direction);
    // Dismisses this controller from its presenter and closes its view. False
    // when the view refuses to close; nothing is changed then.
    virtual bool dismissViewController();

    ETransitionDirection transitionDirection() const;
    BaseViewController* presentingViewController() const;
    BaseViewController* presentedViewController() const;

    bool isNotificationShowing();
    // Both forms queue the work on the main thread and return at once, so they
    // may be called from any thread. A receiver and member given together are
    // connected to the bar's mouseClicked() in place of earlier connections.
    void showNotification(const QString& text, ENotificationFadeOption option, int interval, bool closable,
                          QObject* receiver = nullptr, const char* member = nullptr);
    void showNotification(QWidget* control, ENotificationFadeOption option, int interval, bool closable,
                          QObject* receiver = nullptr, const char* member = nullptr);
    void hideNotification();

private:
    friend class BaseView;

    void initializeNotificationBar();
    // The bar, made on first use, with mouseClicked() connected to the given
    // member alone; null when there is no view to float it over.
    NotificationBar* prepareNotificationBar(QObject* receiver, const QByteArray& member);

    std::unique_ptr<BaseViewControllerPrivate> d;
};

} // namespace Kvl::UiBase
