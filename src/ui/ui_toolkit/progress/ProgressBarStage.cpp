/*
 * Joins one stage of a job to the controller that holds its figures and to its neighbours, known
 * by plain pointers. A percentage set on the stage goes to the controller, whose ProgressChanged
 * comes back through OnStageUpdated and leaves as StageUpdated or, for an auto-advancing stage
 * that is done, as ProgressCompleteForward. Without a controller, reading the figures gives fixed
 * values and setting them does nothing.
 */
#include "ui_toolkit/progress/ProgressBarStage.h"

#include "ui_toolkit/progress/ProgressBarStagePrivate.h"

#include <QEvent>
#include <QMetaMethod>

namespace Kvl::UiToolkit {

ProgressBarStage::ProgressBarStage(ProgressBarStageController* controller, QState* parent)
    : ProgressBarStage(*new ProgressBarStagePrivate(controller), parent)
{}

// dd must come from new, because d takes ownership of it and deletes it with the stage.
ProgressBarStage::ProgressBarStage(ProgressBarStagePrivate& dd, QState* parent) : QState(parent), d(&dd)
{
    // Queued connections and signal spies need the argument types by name.
    static const bool registered = [] {
        qRegisterMetaType<EProgressState>("Kvl::UiToolkit::EProgressState");
        qRegisterMetaType<ProgressBarStage*>("Kvl::UiToolkit::ProgressBarStage*");
        return true;
    }();
    Q_UNUSED(registered)
    if (d->controller)
        connect(d->controller.get(), &ProgressBarStageController::ProgressChanged, this,
                &ProgressBarStage::OnStageUpdated);
}

// Defined here, where the private class is complete, as unique_ptr needs that to delete it.
ProgressBarStage::~ProgressBarStage() = default;

QString ProgressBarStage::Name() const
{
    return d->name;
}

void ProgressBarStage::SetName(const QString& name)
{
    d->name = name;
}

bool ProgressBarStage::Required() const
{
    return d->required;
}

void ProgressBarStage::SetRequired(bool required)
{
    d->required = required;
}

bool ProgressBarStage::AutoAdvance() const
{
    return d->autoAdvance;
}

void ProgressBarStage::SetAutoAdvance(bool autoAdvance)
{
    d->autoAdvance = autoAdvance;
}

int ProgressBarStage::ProgressState() const
{
    return d->controller ? d->controller->GetProgressState() : eProgressNotEntered;
}

void ProgressBarStage::SetProgressState(EProgressState state)
{
    // The controller stores the state without a signal, so no StageUpdated follows.
    if (d->controller)
        d->controller->SetProgressState(state);
}

int ProgressBarStage::Percentage() const
{
    // The cast drops the fraction: 99.9 reads as 99.
    return d->controller ? static_cast<int>(d->controller->GetProgress()) : 0;
}

void ProgressBarStage::SetPercentage(int percentage)
{
    if (d->controller)
        d->controller->SetProgress(percentage);
}

ProgressBarStageController* ProgressBarStage::Controller() const
{
    return d->controller.get();
}

QList<ProgressBarStage*> ProgressBarStage::PreviousStageList() const
{
    return d->previousStages;
}

QList<ProgressBarStage*> ProgressBarStage::NextStageList() const
{
    return d->nextStages;
}

void ProgressBarStage::AddPreviousStage(ProgressBarStage* stage)
{
    // Null and repeated stages are ignored. The order of adding is kept, and in the next list it
    // decides which stage Advance tries first.
    if (stage && !d->previousStages.contains(stage))
        d->previousStages.append(stage);
}

void ProgressBarStage::AddNextStage(ProgressBarStage* stage)
{
    if (stage && !d->nextStages.contains(stage))
        d->nextStages.append(stage);
}

void ProgressBarStage::RemoveConnectedStage(ProgressBarStage* stage)
{
    if (!stage)
        return;
    d->previousStages.removeOne(stage);
    d->nextStages.removeOne(stage);
}

void ProgressBarStage::Restart()
{
    // The progress is not cleared: a stage at 40 percent is announced again as active at 40.
    QEvent event(QEvent::StateMachineSignal);
    onExit(&event);
    onEntry(&event);
}

void ProgressBarStage::onEntry(QEvent* event)
{
    if (d->controller)
        d->controller->onEntry(event);
}

void ProgressBarStage::onExit(QEvent* event)
{
    if (d->controller)
        d->controller->onExit(event);
}

void ProgressBarStage::UpdateStage(EProgressState state, int percentage)
{
    ProgressBarStageController* controller = d->controller.get();
    if (controller) {
        controller->SetProgress(state);
        controller->SetProgress(percentage);
    }
    // Sent after the controller's own announcements, so the state and percentage passed in are the
    // last that a directly connected listener receives.
    emit StageUpdated(this, state, percentage);
    // finished() is private to QState; it is raised through its meta-method.
    if (state == eProgressCompleted && controller)
        QMetaMethod::fromSignal(&QState::finished).invoke(controller, Qt::DirectConnection);
}

void ProgressBarStage::OnStageUpdated(EProgressState state, qreal progress)
{
    // The exact comparison works because CheckProgress stores exactly 100.0 for anything at or
    // above it.
    if (d->autoAdvance && (state == eProgressCompleted || progress == 100.0))
        emit ProgressCompleteForward();
    else
        emit StageUpdated(this, state, static_cast<int>(progress));
}

} // namespace Kvl::UiToolkit
