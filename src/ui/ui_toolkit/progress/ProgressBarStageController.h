#pragma once

#include "kvl_ui_toolkit_export.h"
#include "ui_toolkit/progress/EProgressState.h"

#include <QState>

namespace Kvl::UiToolkit {

// Holds the figures of one stage and announces each change of them.
class KVL_UI_TOOLKIT_EXPORT ProgressBarStageController : public QState {
    Q_OBJECT

public:
    ProgressBarStageController();

    virtual void SetProgress(double progress);
    virtual void IncrementProgress(double delta);
    virtual double GetProgress() const;

    EProgressState GetProgressState() const { return progressState; }
    // Stores only; nothing is announced.
    void SetProgressState(EProgressState state) { progressState = state; }

    // Public so that the stage that owns the controller can run them; the
    // state machine is never started.
    void onEntry(QEvent* event) override;
    void onExit(QEvent* event) override;

signals:
    void ProgressChanged(Kvl::UiToolkit::EProgressState state, qreal progress);

protected:
    // Caps the progress at 100 and announces the figures.
    virtual void CheckProgress();

private:
    EProgressState progressState = eProgressNotEntered;
    double progress = 0.0;
};

} // namespace Kvl::UiToolkit
