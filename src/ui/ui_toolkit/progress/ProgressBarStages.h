#pragma once

#include "kvl_ui_toolkit_export.h"
#include "ui_toolkit/progress/EProgressState.h"

#include <QList>
#include <QStateMachine>
#include <QString>

#include <memory>

namespace Kvl::UiToolkit {

class ProgressBarEdge;
class ProgressBarGraph;
class ProgressBarNode;
class ProgressBarStage;
class ProgressBarStagesPrivate;

// The stages of one level of a long job (the main stages, or the sub-stages of
// one main stage) as a directed graph: decides which stage is active, advances,
// jumps and resets, and converts itself into the graph the progress bar draws.
// Stages become children when added. The machine is never started: activity is
// exactly what the active list holds.
class KVL_UI_TOOLKIT_EXPORT ProgressBarStages : public QStateMachine {
    Q_OBJECT
    Q_PROPERTY(bool IsMainStages READ IsMainStages WRITE SetIsMainStages)
    Q_PROPERTY(Kvl::UiToolkit::ProgressBarStage* ActiveMainStage READ ActiveMainStage WRITE SetActiveMainStage)
    Q_PROPERTY(
        QList<Kvl::UiToolkit::ProgressBarStage*> ActiveSubStageList READ ActiveSubStageList WRITE SetActiveSubStageList)

public:
    explicit ProgressBarStages(QObject* parent = nullptr);
    ~ProgressBarStages() override;

    bool IsMainStages() const;
    void SetIsMainStages(bool isMain);

    void AppendStage(ProgressBarStage* stage, ProgressBarStage* after);
    // Between two neighbours, or after or before one stage; nothing when the
    // two given stages are not linked to each other.
    void InsertStage(ProgressBarStage* stage, ProgressBarStage* after, ProgressBarStage* before);
    // Unlinks a stage with at most one previous and one next stage and joins
    // those two; a branching stage stays. The stage is not deleted.
    void DeleteStage(ProgressBarStage* stage);

    QList<ProgressBarStage*> GetStageList() const;
    ProgressBarStage* FindStage(const QString& name) const;
    QList<ProgressBarStage*> GetCurrentStageList() const;
    // Next stages not marked skipped, in order.
    QList<ProgressBarStage*> NextAvailableStageList(ProgressBarStage* stage) const;

    ProgressBarStage* ActiveMainStage() const;
    void SetActiveMainStage(ProgressBarStage* stage);
    QList<ProgressBarStage*> ActiveSubStageList() const;
    void SetActiveSubStageList(const QList<ProgressBarStage*>& list);

    // From and the stages on a route from it up to (not including) to; forward
    // tells the direction found and is left alone when there is no route.
    QList<ProgressBarStage*> FindInbetweenStageList(ProgressBarStage* from, ProgressBarStage* to, bool& forward);
    // Depth-first search of a route from one stage to another; each stage is
    // searched once, so any graph, cycles included, ends the search.
    bool IsConnectableTo(QList<ProgressBarStage*>& path, ProgressBarStage* from, ProgressBarStage* to, bool forward);

    void Advance();
    void ResetTo(ProgressBarStage* stage);
    void OnSetNewActiveStage(ProgressBarStage* stage, bool& forward);
    void OnNodeDoubleClicked(Kvl::UiToolkit::ProgressBarNode* node);

    // A new graph with one node per stage (and one edge per link when asked);
    // the caller owns it. Later stage updates are reflected on it.
    ProgressBarGraph* ConvertToVisualizationGraph(bool withEdges) const;

    // Not available; throws std::runtime_error.
    [[noreturn]] void InitFromMathematicalGraph();

signals:
    void ProgressAdvance();
    void UpdateProgressBar(int percentage);
    void ProgressCompleteForward();

protected:
    ProgressBarStages(ProgressBarStagesPrivate& dd, QObject* parent);

    void AddStage(ProgressBarStage* stage);

    std::unique_ptr<ProgressBarStagesPrivate> d;

protected slots:
    void OnStageEntered();
    void OnStageUpdated(Kvl::UiToolkit::ProgressBarStage* stage, Kvl::UiToolkit::EProgressState state, int percentage);

private:
    bool SearchRoute(QList<ProgressBarStage*>& path, ProgressBarStage* from, ProgressBarStage* to, bool forward,
                     QList<ProgressBarStage*>& visited);
    void ForgetDrawnObjects() const;
};

} // namespace Kvl::UiToolkit
