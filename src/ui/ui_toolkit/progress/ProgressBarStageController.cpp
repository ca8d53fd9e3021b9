/*
 * Keeps one progress value and one state, and sends both out through CheckProgress whenever the
 * value is set or incremented or the state is entered.
 */
#include "ui_toolkit/progress/ProgressBarStageController.h"

namespace Kvl::UiToolkit {

ProgressBarStageController::ProgressBarStageController() : QState(static_cast<QState*>(nullptr)) {}

void ProgressBarStageController::SetProgress(double value)
{
    progress = value;
    CheckProgress();
}

void ProgressBarStageController::IncrementProgress(double delta)
{
    progress += delta;
    CheckProgress();
}

double ProgressBarStageController::GetProgress() const
{
    return progress;
}

void ProgressBarStageController::CheckProgress()
{
    // There is no lower limit: 95 plus 10 becomes 100, but 30 minus 50 stays at -20.
    if (progress >= 100.0)
        progress = 100.0;
    emit ProgressChanged(progressState, progress);
}

void ProgressBarStageController::onEntry(QEvent* event)
{
    // Set before CheckProgress so that the announcement already says active.
    progressState = eProgressActive;
    CheckProgress();
    QState::onEntry(event);
}

void ProgressBarStageController::onExit(QEvent* event)
{
    QState::onExit(event);
}

} // namespace Kvl::UiToolkit
