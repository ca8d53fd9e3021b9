/*
 * Opens the hole fill panel over the main model and keeps its hole list and fill buttons in step
 * with the selection. A selection change reaches selectionModified, which sets the buttons and,
 * while the flyout is visible, has refreshHoles read the hole sizes again. onSafeBegin pushes the
 * boundary brush and onSafeFinalize removes it.
 */
#include "HoleFillFlyoutCommand.h"

#include "HoleFillFlyout.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Objects/IQVMNode.h>
#include <common_res/String.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>

namespace Kvl::AppEdit {

namespace {

constexpr double kBoundaryBrushSize = 2.0;

} // namespace

HoleFillFlyoutCommand::HoleFillFlyoutCommand(EditableMeshVC* controller)
    : HoleFillFlyoutCommand(new HoleFillFlyout(), controller)
{}

// The public constructor delegates here so that one panel pointer serves both the base class,
// which is built first, and m_panel.
HoleFillFlyoutCommand::HoleFillFlyoutCommand(HoleFillFlyout* panel, EditableMeshVC* controller)
    : FillFlyoutCommand(
        panel, Kvl::Resource::String::MESH_FILL_OPTION_FLYOUT_TITLE, Mavix::Graphics::EQvmToolKind::HoleFill,
        Kvl::Resource::String::MESH_FILL_OPERATION_FAIL_INDICATOR, Mavix::Graphics::eFillSmooth, controller),
      m_panel(panel)
{
    setObjectName(QStringLiteral("hole fill"));
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_smoothfill")));
    setText(Kvl::Resource::String::MESH_FILL_OPTION_SMOOTH_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_FILL_TOOLTIP);
}

HoleFillFlyoutCommand::~HoleFillFlyoutCommand() = default;

HoleFillFlyout* HoleFillFlyoutCommand::panel() const
{
    return m_panel;
}

void HoleFillFlyoutCommand::onSafeBegin()
{
    FillFlyoutCommand::onSafeBegin();
    Mavix::Graphics::QvmScene* scene = getScene3D();
    // Without a main model the panel gets no hole list and no brush is pushed.
    if (scene == nullptr || scene->getMainModel() == nullptr)
        return;
    if (m_panel)
        m_panel->setFillEnabled(hasSelection());
    refreshHoles();
    switchSelectionModesOff();
    pushBrush(Mavix::Graphics::eBrushBoundary, kBoundaryBrushSize);
}

void HoleFillFlyoutCommand::onSafeFinalize()
{
    if (Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager())
        selection->clearSelection();
    removeBrush();
}

void HoleFillFlyoutCommand::selectionModified(Mavix::Graphics::QvmSelectionManager*, bool hasSelection)
{
    if (!m_panel)
        return;
    m_panel->setFillEnabled(hasSelection);
    // Walking the selection is left out while the flyout is hidden; onSafeBegin refreshes the list
    // itself, so the changes missed meanwhile are caught up.
    if (flyout() != nullptr && flyout()->isVisible())
        refreshHoles();
}

void HoleFillFlyoutCommand::refreshHoles()
{
    // Stays empty without a selection, and is still handed over so that old rows go. With one
    // model holding a hole of 12 edges and the next holding holes of 5 and 8, the panel gets 12,
    // 5, 8.
    std::vector<size_t> holes;
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    if (selection != nullptr && selection->hasSelection())
        if (Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> set = selection->getSelectionSet())
            for (const Hwx::Graphics::ARenderNode* model : set->models())
                for (size_t edges : set->holeSizes(model))
                    holes.push_back(edges);
    if (m_panel)
        m_panel->setHoles(holes);
}

} // namespace Kvl::AppEdit
