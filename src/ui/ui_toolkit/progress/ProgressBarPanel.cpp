/*
 * Manages the stage sets of a job and connects them to the bar that displays the main ones. A set
 * is opened by BeginSetupStages, edited, and closed by EndSetupStages, which builds the bar's
 * graph for the main set and connects the signals. Afterwards, progress from a set flows through
 * OnUpdateProgressBar to the bar, and completion comes back through OnIndicatorComplete, which
 * advances the main stages. The sets are kept in a map keyed by parent stage, with null as the key
 * of the main set.
 */
#include "ui_toolkit/progress/ProgressBarPanel.h"

#include "ui_toolkit/progress/ProgressBar.h"
#include "ui_toolkit/progress/ProgressBarPanelPrivate.h"
#include "ui_toolkit/progress/ProgressBarStage.h"
#include "ui_toolkit/progress/ProgressBarStages.h"
#include "ui_toolkit/progress/ProgressDetailedLayout.h"

#include <stdexcept>

namespace Kvl::UiToolkit {

namespace {

const char* const kSetupIntersection = "Possible stages setting intersection.";

} // namespace

ProgressBarPanelPrivate::~ProgressBarPanelPrivate()
{
    // On a map, qDeleteAll deletes the values, here the stage sets, and not the keys.
    qDeleteAll(stagesMap);
    delete bar;
    delete detailedLayout;
}

ProgressBarPanel::ProgressBarPanel(QWidget* parent, bool withBar)
    : ProgressBarPanel(*new ProgressBarPanelPrivate(withBar), parent)
{}

ProgressBarPanel::ProgressBarPanel(ProgressBarPanelPrivate& dd, QWidget* parent) : SDialog(parent), d(&dd)
{
    Construct();
}

ProgressBarPanel::~ProgressBarPanel() = default;

void ProgressBarPanel::Construct()
{
    SetWindowTitle(QStringLiteral("progress bar panel"));
    CreateChildren();
    if (d->bar) {
        connect(d->bar, &ProgressBar::ProgressCompleteForward, this, &ProgressBarPanel::OnIndicatorComplete);
        connect(d->bar, &ProgressBar::DoubleClicked, this, &ProgressBarPanel::OnNodeDoubleClicked);
    }
}

void ProgressBarPanel::CreateChildren()
{
    delete d->bar;
    // Cleared so that a panel without a bar keeps null here, which the other methods test before
    // using it.
    d->bar = nullptr;
    if (d->withBar) {
        d->bar = new ProgressBar(this);
        d->bar->show();
    }
    delete d->detailedLayout;
    d->detailedLayout = new ProgressDetailedLayout(this);
    d->detailedLayout->hide();
}

void ProgressBarPanel::RequireSetup() const
{
    if (!d->settingUp)
        throw std::runtime_error(kSetupIntersection);
}

void ProgressBarPanel::BeginSetupStages(ProgressBarStage* parent)
{
    if (d->settingUp)
        throw std::runtime_error(kSetupIntersection);
    d->settingUp = true;
    d->setupParent = parent;
    ProgressBarStages* stages = d->stagesMap.value(parent, nullptr);
    if (!stages) {
        stages = new ProgressBarStages;
        d->stagesMap.insert(parent, stages);
    } else {
        // A set that is opened again stops driving the bar while its stages change; EndSetupStages
        // reconnects it. Its other two connections stay in place, which is why EndSetupStages asks
        // for unique ones.
        disconnect(stages, &ProgressBarStages::UpdateProgressBar, this, &ProgressBarPanel::OnUpdateProgressBar);
    }
    d->setupStages = stages;
    if (!parent)
        stages->SetIsMainStages(true);
}

void ProgressBarPanel::AppendStage(ProgressBarStage* stage, ProgressBarStage* after)
{
    // The bracket check comes before the null check, so a call outside the bracket throws even for
    // a null stage.
    RequireSetup();
    if (stage && d->setupStages)
        d->setupStages->AppendStage(stage, after);
}

void ProgressBarPanel::InsertStage(ProgressBarStage* stage, ProgressBarStage* after, ProgressBarStage* before)
{
    RequireSetup();
    if (stage && d->setupStages)
        d->setupStages->InsertStage(stage, after, before);
}

void ProgressBarPanel::DeleteStage(ProgressBarStage* stage)
{
    RequireSetup();
    if (stage && d->setupStages)
        d->setupStages->DeleteStage(stage);
}

void ProgressBarPanel::SetIntialStage(ProgressBarStage* stage)
{
    RequireSetup();
    if (!stage || !d->setupStages)
        return;
    d->setupStages->setInitialState(stage);
    // Sub-stages get their active list right away, whereas the main stages wait for Start to
    // activate the initial one.
    if (!d->setupStages->IsMainStages())
        d->setupStages->SetActiveSubStageList({stage});
}

void ProgressBarPanel::EndSetupStages()
{
    RequireSetup();
    d->settingUp = false;
    ProgressBarStages* stages = d->setupStages;
    if (!stages)
        return;
    // The bar draws the main set alone; SetGraph takes the new graph over and deletes the previous
    // one.
    if (!d->setupParent && d->bar)
        d->bar->SetGraph(stages->ConvertToVisualizationGraph(true));
    connect(stages, &ProgressBarStages::UpdateProgressBar, this, &ProgressBarPanel::OnUpdateProgressBar,
            Qt::UniqueConnection);
    connect(stages, &ProgressBarStages::ProgressAdvance, this, &ProgressBarPanel::ProgressAdvance,
            Qt::UniqueConnection);
    // Completion of a sub-stage set also ends in OnIndicatorComplete, which advances the main
    // stages and not the set that sent the signal.
    connect(stages, &ProgressBarStages::ProgressCompleteForward, this, &ProgressBarPanel::OnIndicatorComplete,
            Qt::UniqueConnection);
}

void ProgressBarPanel::Start()
{
    if (!d->setupStages)
        return;
    // If the initial state is not a ProgressBarStage, or none is set, the cast gives null and
    // nothing starts.
    if (auto* initial = qobject_cast<ProgressBarStage*>(d->setupStages->initialState()))
        d->setupStages->SetActiveMainStage(initial);
}

void ProgressBarPanel::Reset()
{
    if (!d->setupStages)
        return;
    if (auto* initial = qobject_cast<ProgressBarStage*>(d->setupStages->initialState()))
        d->setupStages->ResetTo(initial);
}

QMap<ProgressBarStage*, ProgressBarStages*> ProgressBarPanel::StagesMap() const
{
    return d->stagesMap;
}

ProgressBarStages* ProgressBarPanel::MainStages() const
{
    ProgressBarStages* stages = d->stagesMap.value(nullptr, nullptr);
    return stages && stages->IsMainStages() ? stages : nullptr;
}

ProgressBarStage* ProgressBarPanel::ActiveMainStage() const
{
    ProgressBarStages* stages = MainStages();
    return stages ? stages->ActiveMainStage() : nullptr;
}

ProgressBarStages* ProgressBarPanel::CurrentSubStages() const
{
    ProgressBarStage* active = ActiveMainStage();
    // A null active stage must not reach the lookup: null is the key of the main stages, which
    // would then be returned as their own sub-stages.
    return active ? d->stagesMap.value(active, nullptr) : nullptr;
}

QList<ProgressBarStage*> ProgressBarPanel::ActiveSubStageList() const
{
    ProgressBarStages* stages = CurrentSubStages();
    return stages ? stages->ActiveSubStageList() : QList<ProgressBarStage*>();
}

ProgressBar* ProgressBarPanel::Bar() const
{
    return d->bar;
}

ProgressDetailedLayout* ProgressBarPanel::DetailedLayout() const
{
    return d->detailedLayout;
}

QRect ProgressBarPanel::GetGlobalBounds() const
{
    return QRect(mapToGlobal(rect().topLeft()), mapToGlobal(rect().bottomRight()));
}

void ProgressBarPanel::PlaceBar()
{
    if (!d->bar)
        return;
    // A strip 24 % as wide and 6 % as high as the panel, centred on its bottom edge.
    const QRect bounds = GetGlobalBounds();
    // For a panel of 1010 by 510 whose top left is at (100, 100) on screen, the bar is 242 wide
    // and 30 high. Its x is 604 - 121 = 483 and its y is 609 - 30 + 1 = 580, so its last row falls
    // on the panel's last row, 609.
    const int width = static_cast<int>((bounds.right() - bounds.left() + 1) * 0.24);
    const int height = static_cast<int>((bounds.bottom() - bounds.top() + 1) * 0.06);
    d->bar->setGeometry((bounds.left() + bounds.right()) / 2 - width / 2, bounds.bottom() - height + 1, width, height);
}

void ProgressBarPanel::resizeEvent(QResizeEvent*)
{
    PlaceBar();
}

void ProgressBarPanel::moveEvent(QMoveEvent*)
{
    // The bar is placed in screen coordinates, so moving the panel must place it again even when
    // the size is unchanged.
    PlaceBar();
}

void ProgressBarPanel::showEvent(QShowEvent* event)
{
    if (d->bar)
        d->bar->show();
    if (d->detailedLayout)
        d->detailedLayout->show();
    SDialog::showEvent(event);
}

void ProgressBarPanel::hideEvent(QHideEvent* event)
{
    if (d->bar)
        d->bar->hide();
    if (d->detailedLayout)
        d->detailedLayout->hide();
    SDialog::hideEvent(event);
}

void ProgressBarPanel::OnUpdateProgressBar(int percent)
{
    // A hidden bar is skipped, so it takes a percentage again with the first update after it is
    // shown.
    if (d->bar && d->bar->isVisible())
        d->bar->UpdateBar(percent);
    if (d->detailedLayout && d->detailedLayout->isVisible())
        d->detailedLayout->update();
}

void ProgressBarPanel::OnIndicatorComplete()
{
    if (ProgressBarStages* stages = MainStages())
        stages->Advance();
}

void ProgressBarPanel::OnNodeDoubleClicked(ProgressBarNode* node)
{
    if (ProgressBarStages* stages = MainStages())
        stages->OnNodeDoubleClicked(node);
}

} // namespace Kvl::UiToolkit
