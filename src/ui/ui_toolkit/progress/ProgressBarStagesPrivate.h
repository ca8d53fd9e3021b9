#pragma once

#include <QList>
#include <QMap>
#include <QPair>

namespace Kvl::UiToolkit {

class ProgressBarEdge;
class ProgressBarNode;
class ProgressBarStage;

class ProgressBarStagesPrivate {
public:
    virtual ~ProgressBarStagesPrivate() = default;

    // The drawn objects belong to the graph that holds them; entries go when
    // the objects are destroyed.
    QMap<ProgressBarNode*, ProgressBarStage*> nodeStages;
    QMap<ProgressBarEdge*, QPair<ProgressBarStage*, ProgressBarStage*>> edgeStages;
    // Main stages: the active main stage alone; sub-stages: the active ones.
    QList<ProgressBarStage*> activeStages;
    bool isMainStages = false;
};

} // namespace Kvl::UiToolkit
