/*
 * Turns three check boxes into the skip mask of the command's defect tool and back. setCommand
 * reads the mask into the boxes; afterwards a changed box ends in applyDetectionSettings, which
 * writes the mask back. Without a command or tool the boxes still work, but their changes go
 * nowhere.
 */
#include "ui_MeshAnalysisSettings.h"

#include <Mavix/Graphics/IDefectTool.h>
#include <Mavix/Objects/Defect.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisCommand.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisSettings.h>

namespace Kvl::UiToolkit {

namespace {

// Every bit detectionFlags can return: 0x14 | 0x20 | 0x02 | 0x08 = 0x3e. A new box needs its bit
// here too, or checking it could not clear the bit in the tool.
constexpr uint32_t kPanelBits = 0x3e;
constexpr uint32_t kNeverHere = Mavix::Objects::eDefectSpike | Mavix::Objects::eDefectTunnel;

} // namespace

MeshAnalysisSettings::MeshAnalysisSettings(MeshView* view)
    : m_form(std::make_unique<Ui::MeshAnalysisSettings>()), m_view(view)
{
    m_form->setupUi(this);
}

MeshAnalysisSettings::~MeshAnalysisSettings() = default;

void MeshAnalysisSettings::setCommand(MeshAnalysisCommand* command)
{
    m_command = command;
    Mavix::Graphics::IDefectTool* tool = command != nullptr ? command->defectTool() : nullptr;
    if (tool == nullptr)
        return;
    const uint32_t skip = tool->detectionSettings().skipMask;
    // setChecked fires the stateChanged slots. Without this flag the first call would write the
    // old state of the other two boxes into the tool.
    m_loading = true;
    m_form->detect_particles->setChecked((skip & Mavix::Objects::eDefectParticle) == 0);
    m_form->detect_holes->setChecked((skip & Mavix::Objects::eDefectHole) == 0);
    m_form->detect_intersections->setChecked((skip & Mavix::Objects::eDefectSelfIntersection) == 0);
    m_loading = false;
}

uint32_t MeshAnalysisSettings::detectionFlags() const
{
    uint32_t flags = kNeverHere;
    if (!m_form->detect_particles->isChecked())
        flags |= Mavix::Objects::eDefectParticle;
    if (!m_form->detect_holes->isChecked())
        flags |= Mavix::Objects::eDefectHole;
    if (!m_form->detect_intersections->isChecked())
        flags |= Mavix::Objects::eDefectSelfIntersection;
    return flags;
}

void MeshAnalysisSettings::OnBusyModeEntered()
{
    setEnabled(false);
}

void MeshAnalysisSettings::OnBusyModeExited()
{
    setEnabled(true);
}

void MeshAnalysisSettings::OnSceneReset()
{
    // m_loading is not set, so each box that really changes is written to the tool at once.
    m_form->detect_particles->setChecked(true);
    m_form->detect_holes->setChecked(true);
    m_form->detect_intersections->setChecked(true);
}

void MeshAnalysisSettings::on_detect_particles_stateChanged(int)
{
    applyDetectionSettings();
}

void MeshAnalysisSettings::on_detect_holes_stateChanged(int)
{
    applyDetectionSettings();
}

void MeshAnalysisSettings::on_detect_intersections_stateChanged(int)
{
    applyDetectionSettings();
}

void MeshAnalysisSettings::applyDetectionSettings()
{
    Mavix::Graphics::IDefectTool* tool = m_command != nullptr ? m_command->defectTool() : nullptr;
    if (m_loading || tool == nullptr)
        return;
    Mavix::Graphics::DefectDetectionSettings settings = tool->detectionSettings();
    // Bits outside the panel keep the tool's value: with 0x41 in the tool and only holes
    // unchecked, the result is 0x41 | 0x14 | 0x02 = 0x57.
    settings.skipMask = (settings.skipMask & ~kPanelBits) | detectionFlags();
    (void)tool->setDetectionSettings(&settings);
}

} // namespace Kvl::UiToolkit
