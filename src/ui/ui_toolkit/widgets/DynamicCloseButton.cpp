#include "ui_toolkit/widgets/DynamicCloseButton.h"

#include <common_res/String.h>

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kvl::UiToolkit {

class DynamicCloseButtonPrivate {
public:
    virtual ~DynamicCloseButtonPrivate() = default;

    QPointer<QWidget> holder;
    QPointer<QToolButton> button;
    // Guarded: the target's life is its owner's business, not ours.
    QPointer<QWidget> target;
    QPoint offset;
    QPointer<QObject> receiver;
    const char* member = nullptr;
    QMetaObject::Connection destroyedConnection;
    QTimer* hideTimer = nullptr;
};

namespace {

const QString kButtonStyle = QStringLiteral(
    "QToolButton { background-image: url(:/resources/images/sys_close_18.png); background-repeat: no-repeat;"
    " background-position: center center; background-color: transparent; border-radius: 0px; }"
    " QToolButton::hover { background-image: url(:/resources/images/sys_close_hover_18.png);"
    " background-repeat: no-repeat; background-position: center center; background-color: rgb(224, 67, 67);"
    " border: 0px solid transparent; }");

} // namespace

DynamicCloseButton::DynamicCloseButton(QWidget* parent) : DynamicCloseButton(*new DynamicCloseButtonPrivate, parent) {}

DynamicCloseButton::DynamicCloseButton(DynamicCloseButtonPrivate& dd, QWidget* parent) : QObject(parent), d(&dd)
{
    Initialize(parent);
    InitializeTimer();
}

DynamicCloseButton::~DynamicCloseButton()
{
    Detach();
}

void DynamicCloseButton::Initialize(QWidget* parent)
{
    d->holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(d->holder);
    layout->setContentsMargins(0, 0, 0, 0);

    d->button = new QToolButton(d->holder);
    d->button->setFocusPolicy(Qt::NoFocus);
    d->button->setFixedSize(20, 20);
    d->button->setStyleSheet(kButtonStyle);
    d->button->setToolTip(Resource::String::DYNAMIC_CLOSE_BUTTON_TOOLTIP);
    d->button->setAccessibleName(Resource::String::DYNAMIC_CLOSE_BUTTON_TOOLTIP);
    layout->addWidget(d->button);

    d->holder->setFixedSize(d->button->size());
    d->holder->adjustSize();
    d->holder->hide();
}

void DynamicCloseButton::InitializeTimer()
{
    d->hideTimer = new QTimer(this);
    d->hideTimer->setInterval(HIDE_DELAY_MS);
    d->hideTimer->setSingleShot(true);
    connect(d->hideTimer, &QTimer::timeout, this, &DynamicCloseButton::OnTimerTimeOut);
}

void DynamicCloseButton::AttachTo(QWidget* target, QPoint offset, QObject* receiver, const char* member)
{
    if (!target)
        return;
    Detach();
    d->target = target;
    d->offset = offset;
    d->receiver = receiver;
    d->member = member;
    if (d->button && receiver && member)
        connect(d->button, SIGNAL(clicked()), receiver, member);
    d->destroyedConnection = connect(target, &QObject::destroyed, this, &DynamicCloseButton::OnTargetDestroyed);
    FilterEventsOfTargetWidget(true);
}

void DynamicCloseButton::Detach()
{
    if (!d->target)
        return;
    if (d->button && d->receiver && d->member)
        disconnect(d->button, SIGNAL(clicked()), d->receiver, d->member);
    disconnect(d->destroyedConnection);
    FilterEventsOfTargetWidget(false);
    d->target = nullptr;
    d->hideTimer->stop();
    if (d->holder)
        d->holder->hide();
}

void DynamicCloseButton::OnTargetDestroyed()
{
    // The QPointer is already null here; what is left to undo is ours.
    if (d->button && d->receiver && d->member)
        disconnect(d->button, SIGNAL(clicked()), d->receiver, d->member);
    disconnect(d->destroyedConnection);
    for (QObject* own : {static_cast<QObject*>(d->holder.data()), static_cast<QObject*>(d->button.data())}) {
        if (own)
            own->removeEventFilter(this);
    }
    d->target = nullptr;
    d->hideTimer->stop();
    if (d->holder)
        d->holder->hide();
}

QWidget* DynamicCloseButton::Target() const
{
    return d->target;
}

QToolButton* DynamicCloseButton::Button() const
{
    return d->button;
}

QWidget* DynamicCloseButton::Holder() const
{
    return d->holder;
}

QTimer* DynamicCloseButton::HideTimer() const
{
    return d->hideTimer;
}

void DynamicCloseButton::FilterEventsOfTargetWidget(bool install)
{
    if (!d->target)
        return;
    QList<QObject*> watched{d->target};
    for (QObject* child : d->target->children()) {
        if (child->isWidgetType())
            watched.append(child);
    }
    watched.append(d->holder);
    watched.append(d->button);
    for (QObject* object : qAsConst(watched)) {
        if (!object)
            continue;
        if (install)
            object->installEventFilter(this);
        else
            object->removeEventFilter(this);
    }
}

bool DynamicCloseButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        SetCloseButtonVisible(true);
        d->hideTimer->stop();
    } else if (event->type() == QEvent::Leave) {
        d->hideTimer->start();
    }
    return QObject::eventFilter(watched, event);
}

void DynamicCloseButton::SetCloseButtonVisible(bool visible)
{
    if (!d->target || !d->holder)
        return;
    if (visible) {
        const QPoint global = d->target->mapToGlobal(d->offset);
        QWidget* holderParent = d->holder->parentWidget();
        d->holder->move(holderParent ? holderParent->mapFromGlobal(global) : global);
        d->holder->raise();
    }
    d->holder->setVisible(visible);
}

void DynamicCloseButton::OnTimerTimeOut()
{
    if (d->target && d->holder)
        d->holder->hide();
}

} // namespace Kvl::UiToolkit
