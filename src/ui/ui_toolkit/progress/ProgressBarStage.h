#pragma once

#include "kvl_ui_toolkit_export.h"
#include "ui_toolkit/progress/EProgressState.h"

#include <QList>
#include <QState>
#include <QString>

#include <memory>

namespace Kvl::UiToolkit {

class ProgressBarStageController;
class ProgressBarStagePrivate;
class ProgressBarStages;

// One stage of a long job: knows its previous and next stages and reports its
// figures through its controller. Activated and deactivated by the stages
// object that holds it; the state machine itself never runs.
class KVL_UI_TOOLKIT_EXPORT ProgressBarStage : public QState {
    Q_OBJECT
    Q_PROPERTY(int ProgressState READ ProgressState)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QList<Kvl::UiToolkit::ProgressBarStage*> PreviousStageList READ PreviousStageList)
    Q_PROPERTY(QList<Kvl::UiToolkit::ProgressBarStage*> NextStageList READ NextStageList)
    Q_PROPERTY(int Percentage READ Percentage WRITE SetPercentage)
    Q_PROPERTY(bool Required READ Required WRITE SetRequired)
    Q_PROPERTY(bool AutoAdvance READ AutoAdvance WRITE SetAutoAdvance)

public:
    // Takes the controller over; a null controller gives a stage that reports 0.
    ProgressBarStage(ProgressBarStageController* controller, QState* parent = nullptr);
    ~ProgressBarStage() override;

    QString Name() const;
    void SetName(const QString& name);
    bool Required() const;
    void SetRequired(bool required);
    bool AutoAdvance() const;
    void SetAutoAdvance(bool autoAdvance);

    int ProgressState() const;
    void SetProgressState(EProgressState state);
    int Percentage() const;
    void SetPercentage(int percentage);
    ProgressBarStageController* Controller() const;

    QList<ProgressBarStage*> PreviousStageList() const;
    QList<ProgressBarStage*> NextStageList() const;
    // Each changes this stage's lists only; linking both ways takes a call on each.
    void AddPreviousStage(ProgressBarStage* stage);
    void AddNextStage(ProgressBarStage* stage);
    void RemoveConnectedStage(ProgressBarStage* stage);

    // Runs the exit and then the entry handler: the stage is active again.
    void Restart();

signals:
    void StageUpdated(Kvl::UiToolkit::ProgressBarStage* stage, Kvl::UiToolkit::EProgressState state, int percentage);
    void ProgressCompleteForward();

protected:
    ProgressBarStage(ProgressBarStagePrivate& dd, QState* parent);

    void onEntry(QEvent* event) override;
    void onExit(QEvent* event) override;

    // Announces state and percentage as the stage's own; finishing (state
    // completed) also makes the controller emit finished().
    void UpdateStage(EProgressState state, int percentage);

    std::unique_ptr<ProgressBarStagePrivate> d;

private slots:
    void OnStageUpdated(Kvl::UiToolkit::EProgressState state, qreal progress);

private:
    friend class ProgressBarStages;
};

} // namespace Kvl::UiToolkit

Q_DECLARE_METATYPE(Kvl::UiToolkit::ProgressBarStage*)
