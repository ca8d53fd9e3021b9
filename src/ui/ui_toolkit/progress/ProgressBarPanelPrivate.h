/*
 * Holds a progress panel's state: the stage and stages objects in hand during a setup, a map from
 * a stage to its stages object, and plain pointers to the widgets, null at first.
 */
#pragma once

#include <QMap>

namespace Kvl::UiToolkit {

class ProgressBar;
class ProgressBarStage;
class ProgressBarStages;
class ProgressDetailedLayout;

class ProgressBarPanelPrivate {
public:
    explicit ProgressBarPanelPrivate(bool createBar) : withBar(createBar) {}
    virtual ~ProgressBarPanelPrivate();

    bool settingUp = false;
    ProgressBarStage* setupParent = nullptr;
    ProgressBarStages* setupStages = nullptr;
    // The main stages are kept under the null key.
    QMap<ProgressBarStage*, ProgressBarStages*> stagesMap;
    // Fixed by the constructor's createBar argument.
    bool withBar;
    ProgressBar* bar = nullptr;
    ProgressDetailedLayout* detailedLayout = nullptr;
};

} // namespace Kvl::UiToolkit
