/*
 * Builds the local form on the shared name row and quality buttons and translates its widgets into
 * the engine's settings. GetCreationParameters is the one place that reads the choices; GetProject
 * calls it and copies the converted result into the caller's record. The name is that of the last
 * accepted Start, so both are meant to be called after acceptance. The advanced section follows
 * the quality, though its button can also open it under Standard, where the sliders are not read.
 */
#include "LocalCreateModelFlyout.h"

#include "ui_LocalCreateModelFlyout.h"

#include <app_create/reconstruction/LocalReconstructProject.h>
#include <app_create/reconstruction/LocalReconstructionTask.h>

#include <QIcon>

namespace Kvl::AppCreate {

LocalCreateModelFlyout::LocalCreateModelFlyout(MainState* state, QWidget* parent)
    : CreateModelFlyout(state, parent), m_ui(new Ui::LocalCreateModelFlyout)
{
    m_ui->setupUi(this);
    SetUpNameRow(m_ui->modelname_lineedit, m_ui->label_2, m_ui->close_toolButton);
    SetUpQualityButtons(m_ui->draft_button, m_ui->best_button);
    m_ui->advanced_frame->setEnabled(true);
    // The initial Ultra does not go through OnQualityChanged, so the section is enabled and opened
    // here to match it.
    ShowAdvanced(true);
    adjustSize();
}

LocalCreateModelFlyout::~LocalCreateModelFlyout()
{
    delete m_ui;
}

void LocalCreateModelFlyout::GetCreationParameters(
    Kvl::Services::MeshCreationTask::CreationParameters& parameters) const
{
    const bool ultra = IsUltra();
    parameters.name = GetModelName().remove(QLatin1Char(' '));
    parameters.quality = ultra ? EMeshQuality::EMeshQuality_Best : EMeshQuality::EMeshQuality_Draft;
    parameters.smartCrop = m_ui->smartcrop_checkbox->isChecked();
    parameters.smartTexture = m_ui->smarttex_checkbox->isChecked();
    parameters.local.generateTextures = m_ui->generateTextures_checkBox->isChecked();
    // Standard refines with the engine's own standard levels, whatever the
    // sliders show.
    parameters.local.surface = !ultra                              ? kStandardSurface
                               : m_ui->smooth_slider->value() == 0 ? kSmoothSurface
                                                                   : kDetailedSurface;
    // Both sliders distinguish only 0 from other positions. With Ultra, smooth_slider at 0 and
    // details_slider at 1 give surface 8 and resolution 8; Standard gives 10 and 12 at any
    // position.
    parameters.local.resolution = !ultra                               ? kStandardResolution
                                  : m_ui->details_slider->value() == 0 ? kCoarseResolution
                                                                       : kFineResolution;
}

void LocalCreateModelFlyout::GetProject(LocalReconstructProject& project) const
{
    Kvl::Services::MeshCreationTask::CreationParameters order;
    GetCreationParameters(order);
    const LocalReconstructProject chosen = LocalProjectOf(order);
    // Copied field by field: assigning chosen as a whole would also overwrite the photos and
    // package size that the caller put into project.
    project.name = chosen.name;
    project.quality = chosen.quality;
    project.outputDir = chosen.outputDir;
    project.smartCrop = chosen.smartCrop;
    project.smartTexture = chosen.smartTexture;
    project.generateTextures = chosen.generateTextures;
    project.surface = chosen.surface;
    project.resolution = chosen.resolution;
    project.photoDir.clear();
}

bool LocalCreateModelFlyout::IsAdvancedShown() const
{
    // isHidden looks at the frame's own state. isVisible would also be false while the flyout
    // itself is not on screen, and the section would then seem closed.
    return !m_ui->advanced_frame->isHidden();
}

void LocalCreateModelFlyout::on_start_button_clicked()
{
    Start();
}

// Opens or closes the section; with Standard its sliders stay disabled.
void LocalCreateModelFlyout::on_advanced_button_clicked()
{
    ShowAdvanced(!IsAdvancedShown());
}

void LocalCreateModelFlyout::OnQualityChanged(bool ultra)
{
    // A change of quality overrides what the advanced button did before: Ultra opens the section
    // and Standard closes it. The size is adjusted last, when the new visibility is set.
    m_ui->advanced_frame->setEnabled(ultra);
    ShowAdvanced(ultra);
    adjustSize();
}

void LocalCreateModelFlyout::ShowAdvanced(bool shown)
{
    m_ui->advanced_frame->setVisible(shown);
    m_ui->advanced_button->setIcon(QIcon(shown ? QStringLiteral(":/resources/images/sys_panel_collapse.png")
                                               : QStringLiteral(":/resources/images/sys_panel_expand.png")));
}

} // namespace Kvl::AppCreate
