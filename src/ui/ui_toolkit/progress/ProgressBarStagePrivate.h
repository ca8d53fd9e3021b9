/*
 * Data behind a stage: it owns the controller, which may be null, and refers to the neighbouring
 * stages without owning them.
 */
#pragma once

#include "ui_toolkit/progress/ProgressBarStageController.h"

#include <QList>
#include <QString>

#include <memory>

namespace Kvl::UiToolkit {

class ProgressBarStage;

class ProgressBarStagePrivate {
public:
    explicit ProgressBarStagePrivate(ProgressBarStageController* stageController) : controller(stageController) {}
    virtual ~ProgressBarStagePrivate() = default;

    std::unique_ptr<ProgressBarStageController> controller;
    QString name;
    bool required = true;
    // Plain pointers: unlink a stage before destroying it.
    QList<ProgressBarStage*> previousStages;
    QList<ProgressBarStage*> nextStages;
    bool autoAdvance = false;
};

} // namespace Kvl::UiToolkit
