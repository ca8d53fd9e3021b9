#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/dialog/SDialog.h>
#include <ui_toolkit/progress/ProgressBarGraph.h>

#include <QList>
#include <QMap>

#include <memory>

namespace Kvl::UiToolkit {

class ProgressBar;
class ProgressBarPanelPrivate;
class ProgressBarStage;
class ProgressBarStages;
class ProgressDetailedLayout;

// Owns the stage graphs of a long job (the main stages and, per main stage,
// its sub-stages) and shows the main stages on a stage progress bar centred on
// its bottom edge. Stages are described between BeginSetupStages and
// EndSetupStages; set-up calls outside that bracket, or a second bracket
// opened inside one, throw std::runtime_error and change nothing.
class KVL_UI_TOOLKIT_EXPORT ProgressBarPanel : public SDialog {
    Q_OBJECT

public:
    explicit ProgressBarPanel(QWidget* parent = nullptr, bool withBar = false);
    ~ProgressBarPanel() override;

    // A null parent sets up the main stages, any other the sub-stages of that main stage.
    void BeginSetupStages(ProgressBarStage* parent = nullptr);
    void AppendStage(ProgressBarStage* stage, ProgressBarStage* after);
    void InsertStage(ProgressBarStage* stage, ProgressBarStage* after, ProgressBarStage* before);
    void DeleteStage(ProgressBarStage* stage);
    void SetIntialStage(ProgressBarStage* stage);
    void EndSetupStages();

    // Act on the stages object set up last.
    void Start();
    void Reset();

    QMap<ProgressBarStage*, ProgressBarStages*> StagesMap() const;
    ProgressBarStages* MainStages() const;
    ProgressBarStage* ActiveMainStage() const;
    ProgressBarStages* CurrentSubStages() const;
    QList<ProgressBarStage*> ActiveSubStageList() const;
    // Null without a bar.
    ProgressBar* Bar() const;
    ProgressDetailedLayout* DetailedLayout() const;

signals:
    void ProgressAdvance();

protected:
    ProgressBarPanel(ProgressBarPanelPrivate& dd, QWidget* parent);

    QRect GetGlobalBounds() const;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    std::unique_ptr<ProgressBarPanelPrivate> d;

protected slots:
    void OnUpdateProgressBar(int percent);
    void OnIndicatorComplete();
    void OnNodeDoubleClicked(Kvl::UiToolkit::ProgressBarNode* node);

private:
    void Construct();
    void CreateChildren();
    void RequireSetup() const;
    void PlaceBar();
};

} // namespace Kvl::UiToolkit
