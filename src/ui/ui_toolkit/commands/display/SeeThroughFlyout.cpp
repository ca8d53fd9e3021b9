/*
 * Turns button presses into step and reset signals, repeating a step while its button is held. The
 * event filter starts the timer on a press and stops it on the release, while the ordinary clicked
 * slots send the single step. The slots are connected by setupUi through their names, so they must
 * keep matching the widgets' object names.
 */
#include "ui_SeeThroughFlyout.h"

#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/SeeThroughFlyout.h>

#include <QMouseEvent>
#include <QTimer>

namespace Kvl::UiToolkit {

namespace {

// Compares in global coordinates, so the answer does not depend on which widget received the
// event.
bool Contains(const QWidget* button, const QPoint& global)
{
    return QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(global);
}

} // namespace

SeeThroughFlyout::SeeThroughFlyout() : m_form(std::make_unique<Ui::SeeThroughFlyout>())
{
    m_form->setupUi(this);
    Kvl::UiBase::QtUiToolkit& toolkit = Kvl::UiBase::QtUiToolkit::Instance();
    m_form->reduce_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_minus")));
    m_form->increase_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_plus")));
    m_form->reset_button->setIcon(toolkit.CreateIcon(QStringLiteral("sys_reset")));
    m_form->increase_button->installEventFilter(this);
    m_form->reduce_button->installEventFilter(this);
    m_timer = new QTimer(this);
    m_timer->setInterval(kFirstDelayMs);
    connect(m_timer, &QTimer::timeout, this, &SeeThroughFlyout::onTimerTimeOut);
}

SeeThroughFlyout::~SeeThroughFlyout() = default;

QTimer* SeeThroughFlyout::repeatTimer() const
{
    return m_timer;
}

void SeeThroughFlyout::on_reduce_button_clicked()
{
    m_increase = false;
    emit StepOccludedViewDepth(false);
}

void SeeThroughFlyout::on_increase_button_clicked()
{
    m_increase = true;
    emit StepOccludedViewDepth(true);
}

void SeeThroughFlyout::on_reset_button_clicked()
{
    emit ResetOccludedViewDepth();
}

void SeeThroughFlyout::onTimerTimeOut()
{
    // After the long first delay the timer runs at the short interval: a button held for 420 ms
    // repeats at about 300, 350 and 400 ms.
    m_timer->setInterval(kRepeatIntervalMs);
    emit StepOccludedViewDepth(m_increase);
}

bool SeeThroughFlyout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        bool onStep = true;
        if (Contains(m_form->increase_button, global))
            m_increase = true;
        else if (Contains(m_form->reduce_button, global))
            m_increase = false;
        else
            onStep = false;
        if (onStep) {
            // The previous hold may have left the short repeat interval, so the long delay is set
            // again before each start.
            m_timer->setInterval(kFirstDelayMs);
            m_timer->start();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_timer->stop();
    }
    // The base filter lets the event through, so the button still sees press and release and
    // produces its click.
    return QWidget::eventFilter(watched, event);
}

void SeeThroughFlyout::hideEvent(QHideEvent* event)
{
    m_timer->stop(); // a release the form no longer sees must not leave it stepping
    emit CloseFlyout();
    QWidget::hideEvent(event);
}

} // namespace Kvl::UiToolkit
