/*
 * Runs a directed graph of stages by hand: the Qt state machine serves as their parent, while
 * d->activeStages says which are active. Advance, OnSetNewActiveStage and ResetTo settle the
 * stages being left, activate the target through SetActiveMainStage and then announce progress 0.
 * Stage signals come back through OnStageUpdated, which passes the state on to the nodes and edges
 * of the latest graph made by ConvertToVisualizationGraph. Links live in the stages themselves, so
 * both ends have to be changed together.
 */
#include "ui_toolkit/progress/ProgressBarStages.h"

#include "ui_toolkit/progress/ProgressBarGraph.h"
#include "ui_toolkit/progress/ProgressBarStage.h"
#include "ui_toolkit/progress/ProgressBarStagePrivate.h"
#include "ui_toolkit/progress/ProgressBarStagesPrivate.h"

#include <QEvent>

#include <stdexcept>

namespace Kvl::UiToolkit {

namespace {

int ControllerState(const ProgressBarStage* stage)
{
    return stage->ProgressState();
}

} // namespace

ProgressBarStages::ProgressBarStages(QObject* parent) : ProgressBarStages(*new ProgressBarStagesPrivate, parent) {}

ProgressBarStages::ProgressBarStages(ProgressBarStagesPrivate& dd, QObject* parent) : QStateMachine(parent), d(&dd)
{
    // Whatever nodes and edges the maps name belong to the graphs holding them.
    ForgetDrawnObjects();
}

ProgressBarStages::~ProgressBarStages() = default;

bool ProgressBarStages::IsMainStages() const
{
    return d->isMainStages;
}

void ProgressBarStages::SetIsMainStages(bool isMain)
{
    d->isMainStages = isMain;
}

// Call it once per stage, since a second set of connections would handle every update twice.
// addState makes this object the stage's parent and so its owner.
void ProgressBarStages::AddStage(ProgressBarStage* stage)
{
    addState(stage);
    connect(stage, &QAbstractState::entered, this, &ProgressBarStages::OnStageEntered);
    connect(stage, &ProgressBarStage::ProgressCompleteForward, this, &ProgressBarStages::ProgressCompleteForward);
    connect(stage, &ProgressBarStage::StageUpdated, this, &ProgressBarStages::OnStageUpdated);
}

void ProgressBarStages::AppendStage(ProgressBarStage* stage, ProgressBarStage* after)
{
    if (!stage)
        return;
    AddStage(stage);
    // Existing links of after are kept, so appending C after A, which already leads to B, makes a
    // branch with next stages B and C.
    if (after) {
        after->AddNextStage(stage);
        stage->AddPreviousStage(after);
    }
}

void ProgressBarStages::InsertStage(ProgressBarStage* stage, ProgressBarStage* after, ProgressBarStage* before)
{
    if (!stage)
        return;
    // Checked before AddStage, so a refused call leaves the stage without a new parent or
    // connections.
    if (after && before && (!after->NextStageList().contains(before) || !before->PreviousStageList().contains(after)))
        return;
    AddStage(stage);
    if (before) {
        // The direct link is cut at both ends first: A to B becomes A to X to B. The new link goes
        // to the end of A's list, so next stages [B, C] become [C, X].
        if (after) {
            after->RemoveConnectedStage(before);
            before->RemoveConnectedStage(after);
        }
        before->AddPreviousStage(stage);
        stage->AddNextStage(before);
    }
    if (after) {
        after->AddNextStage(stage);
        stage->AddPreviousStage(after);
    }
}

void ProgressBarStages::DeleteStage(ProgressBarStage* stage)
{
    // These are copies, unaffected by the unlinking below. The stage must not be null.
    const QList<ProgressBarStage*> previous = stage->PreviousStageList();
    const QList<ProgressBarStage*> next = stage->NextStageList();
    if (previous.size() > 1 || next.size() > 1)
        return;
    ProgressBarStage* before = previous.isEmpty() ? nullptr : previous.first();
    ProgressBarStage* after = next.isEmpty() ? nullptr : next.first();
    if (before)
        before->RemoveConnectedStage(stage);
    if (after)
        after->RemoveConnectedStage(stage);
    if (before && after) {
        before->AddNextStage(after);
        after->AddPreviousStage(before);
    }
    // removeState gives ownership of the stage back to the caller, so its signals must no longer
    // reach this object. The stage's own lists still name its former neighbours.
    disconnect(stage, nullptr, this, nullptr);
    removeState(stage);
    // If this was the active main stage, ActiveMainStage gives null until another is set.
    d->activeStages.removeAll(stage);
}

QList<ProgressBarStage*> ProgressBarStages::GetStageList() const
{
    QList<ProgressBarStage*> stages;
    // Children come in the order they were added, which need not be the order of the links. The
    // cast passes over children that are not stages.
    for (QObject* child : children()) {
        if (auto* stage = qobject_cast<ProgressBarStage*>(child))
            stages.append(stage);
    }
    return stages;
}

ProgressBarStage* ProgressBarStages::FindStage(const QString& name) const
{
    // With equal names, the stage added first is found.
    for (ProgressBarStage* stage : GetStageList()) {
        if (stage->Name() == name)
            return stage;
    }
    return nullptr;
}

QList<ProgressBarStage*> ProgressBarStages::GetCurrentStageList() const
{
    const QSet<QAbstractState*> current = configuration();
    QList<ProgressBarStage*> stages;
    for (ProgressBarStage* stage : GetStageList()) {
        if (current.contains(stage))
            stages.append(stage);
    }
    return stages;
}

QList<ProgressBarStage*> ProgressBarStages::NextAvailableStageList(ProgressBarStage* stage) const
{
    QList<ProgressBarStage*> available;
    if (!stage)
        return available;
    for (ProgressBarStage* next : stage->NextStageList()) {
        if (next->ProgressState() != eProgressSkipped)
            available.append(next);
    }
    return available;
}

ProgressBarStage* ProgressBarStages::ActiveMainStage() const
{
    return d->isMainStages && d->activeStages.size() == 1 ? d->activeStages.first() : nullptr;
}

// Leaves the old main stage and enters the new one, calling the handlers directly because the
// machine does not run. It also turns this object into main stages, whatever it was before.
void ProgressBarStages::SetActiveMainStage(ProgressBarStage* stage)
{
    QEvent event(QEvent::None);
    if (d->isMainStages && d->activeStages.size() == 1 && d->activeStages.first())
        d->activeStages.first()->onExit(&event);
    d->isMainStages = true;
    // The list changes before onEntry, so a listener asking for the active stage during entry gets
    // the new one. A null stage is stored as a single null entry, which is why first() is tested
    // above.
    d->activeStages = {stage};
    if (stage)
        stage->onEntry(&event);
}

QList<ProgressBarStage*> ProgressBarStages::ActiveSubStageList() const
{
    return d->isMainStages ? QList<ProgressBarStage*>() : d->activeStages;
}

void ProgressBarStages::SetActiveSubStageList(const QList<ProgressBarStage*>& list)
{
    d->activeStages = list;
}

bool ProgressBarStages::IsConnectableTo(QList<ProgressBarStage*>& path, ProgressBarStage* from, ProgressBarStage* to,
                                        bool forward)
{
    QList<ProgressBarStage*> visited;
    return SearchRoute(path, from, to, forward, visited);
}

// The recursion goes down to the stage next to the target, adds that one and then adds the others
// on the way back. For A to B to C to D, the forward search from A to D gives [C, B], and the
// backward search from D to A gives [C, B] too, by prepending.
bool ProgressBarStages::SearchRoute(QList<ProgressBarStage*>& path, ProgressBarStage* from, ProgressBarStage* to,
                                    bool forward, QList<ProgressBarStage*>& visited)
{
    if (!from)
        return false;
    // Marked before going deeper, so a cycle cannot lead back here without end. A stage that led
    // nowhere is not tried again either.
    visited.append(from);
    const QList<ProgressBarStage*> neighbours = forward ? from->NextStageList() : from->PreviousStageList();
    if (neighbours.contains(to)) {
        path.append(from);
        return true;
    }
    for (ProgressBarStage* neighbour : neighbours) {
        if (visited.contains(neighbour) || !SearchRoute(path, neighbour, to, forward, visited))
            continue;
        if (!path.contains(neighbour)) {
            if (forward)
                path.append(neighbour);
            else
                path.prepend(neighbour);
        }
        return true;
    }
    return false;
}

QList<ProgressBarStage*> ProgressBarStages::FindInbetweenStageList(ProgressBarStage* from, ProgressBarStage* to,
                                                                   bool& forward)
{
    QList<ProgressBarStage*> between;
    const QList<ProgressBarStage*> stages = GetStageList();
    // Both ends have to be stages of this object; otherwise the list is empty and forward keeps
    // its value.
    if (!stages.contains(from) || !stages.contains(to))
        return between;
    // A direct neighbour already put from on the route; it is listed once.
    if (IsConnectableTo(between, from, to, true)) {
        forward = true;
        if (!between.contains(from))
            between.append(from);
    } else if (IsConnectableTo(between, from, to, false)) {
        forward = false;
        if (!between.contains(from))
            between.prepend(from);
    }
    return between;
}

// Completes the active main stage and enters its first next stage that is not skipped: with B
// skipped and C after it in the list, C is entered. On the last stage nothing changes and no
// signal is sent.
void ProgressBarStages::Advance()
{
    if (!d->isMainStages)
        return;
    ProgressBarStage* current = d->activeStages.size() == 1 ? d->activeStages.first() : nullptr;
    // Accepts a null current and then returns an empty list, so the test below can follow the
    // call.
    const QList<ProgressBarStage*> available = NextAvailableStageList(current);
    if (!current || available.isEmpty())
        return;
    ProgressBarStage* next = available.first();
    current->UpdateStage(eProgressCompleted, 0);
    SetActiveMainStage(next);
    next->UpdateStage(eProgressActive, 0);
    emit UpdateProgressBar(0);
    emit ProgressAdvance();
}

// Jumps to any main stage. On A to B to C, going from A to C completes A and B, while going from C
// to A sets C and B to not entered. Without a route no other stage's state is touched and forward
// stays as the caller passed it.
void ProgressBarStages::OnSetNewActiveStage(ProgressBarStage* stage, bool& forward)
{
    if (!stage || !d->isMainStages)
        return;
    ProgressBarStage* current = ActiveMainStage();
    if (current && current != stage) {
        // The list is worked out before the first pass, so forward already holds the direction
        // found when the body reads it.
        for (ProgressBarStage* between : FindInbetweenStageList(current, stage, forward))
            between->UpdateStage(forward ? eProgressCompleted : eProgressNotEntered, 0);
    }
    SetActiveMainStage(stage);
    stage->UpdateStage(eProgressActive, 0);
    emit UpdateProgressBar(0);
}

void ProgressBarStages::ResetTo(ProgressBarStage* stage)
{
    if (!stage)
        return;
    // With no active stage, or no route, there is nothing to undo and the stage is simply entered
    // at 0.
    if (!d->activeStages.isEmpty() && d->activeStages.first()) {
        bool forward = false;
        const QList<ProgressBarStage*> between = FindInbetweenStageList(d->activeStages.first(), stage, forward);
        // Resetting never moves on.
        if (forward)
            return;
        for (ProgressBarStage* reset : between)
            reset->UpdateStage(eProgressNotEntered, 0);
    }
    SetActiveMainStage(stage);
    stage->UpdateStage(eProgressActive, 0);
    emit UpdateProgressBar(0);
}

void ProgressBarStages::OnNodeDoubleClicked(ProgressBarNode* node)
{
    // Checked here because ResetTo would turn sub-stages into main stages. An unknown node gives
    // null, which ResetTo ignores.
    if (d->isMainStages)
        ResetTo(d->nodeStages.value(node, nullptr));
}

// Direct calls of onEntry do not emit entered(), so activation does not depend on this slot.
void ProgressBarStages::OnStageEntered() {}

void ProgressBarStages::OnStageUpdated(ProgressBarStage* stage, EProgressState state, int percentage)
{
    if (!stage)
        return;
    // The key is searched by value, and null means that no drawn node stands for this stage; then
    // just the signal goes out.
    if (ProgressBarNode* node = d->nodeStages.key(stage, nullptr)) {
        node->SetState(state);
        node->SetPercentage(percentage);
        node->UpdatePainterPath();
    }
    // A link takes the state of the stage it leads to, as it does when the graph is built.
    for (ProgressBarStage* previous : stage->PreviousStageList()) {
        if (ProgressBarEdge* edge = d->edgeStages.key(qMakePair(previous, stage), nullptr))
            edge->SetState(state);
    }
    emit UpdateProgressBar(percentage);
}

void ProgressBarStages::ForgetDrawnObjects() const
{
    d->nodeStages.clear();
    d->edgeStages.clear();
}

ProgressBarGraph* ProgressBarStages::ConvertToVisualizationGraph(bool withEdges) const
{
    auto* graph = new ProgressBarGraph;
    // One graph is followed at a time: an earlier one keeps its last look and gets no more
    // updates.
    ForgetDrawnObjects();
    ProgressBarStagesPrivate* data = d.get();
    const QList<ProgressBarStage*> stages = GetStageList();
    QList<ProgressBarNode*> nodes;
    for (ProgressBarStage* stage : stages) {
        auto* node = new ProgressBarNode;
        node->SetState(ControllerState(stage));
        nodes.append(node);
        data->nodeStages.insert(node, stage);
        // The graph may go first: its nodes must not be reached afterwards.
        connect(node, &QObject::destroyed, this,
                [data](QObject* gone) { data->nodeStages.remove(static_cast<ProgressBarNode*>(gone)); });
    }
    QList<ProgressBarEdge*> edges;
    if (withEdges) {
        for (ProgressBarStage* stage : stages) {
            // Edges and shapes are set once every stage has its node, so links to stages added
            // later are covered too.
            ProgressBarNode* node = data->nodeStages.key(stage, nullptr);
            if (!node)
                continue;
            const QList<ProgressBarStage*> next = stage->NextStageList();
            for (ProgressBarStage* following : next) {
                auto* edge = new ProgressBarEdge;
                edge->SetWeight(10);
                edge->SetState(ControllerState(following));
                edges.append(edge);
                data->edgeStages.insert(edge, qMakePair(stage, following));
                // The pointer is used just as a key. With this as context, the connection ends
                // with the stages object, so a graph that outlives it does not run the lambda.
                connect(edge, &QObject::destroyed, this,
                        [data](QObject* gone) { data->edgeStages.remove(static_cast<ProgressBarEdge*>(gone)); });
            }
            // A stage with no next one is an end of the graph and gets the rectangle, provided
            // edges were asked for.
            if (next.isEmpty()) {
                node->SetShape(eNodeRectangle);
                node->UpdatePainterPath();
            }
        }
    }
    graph->SetNodes(nodes);
    graph->SetEdges(edges);
    return graph;
}

void ProgressBarStages::InitFromMathematicalGraph()
{
    throw std::runtime_error("Not implemented.");
}

} // namespace Kvl::UiToolkit
