/*
 * Lets the user choose name, quality and advanced options of a local model and turns the widgets'
 * state into the forms its consumers take. GetRequest does the translation, and GetProject builds
 * on it so that both give the same values; GetCreationParameters reads the widgets itself and
 * carries no surface, resolution or texture choice. The quality decides whether the advanced
 * section is enabled and shown.
 */
#include "LocalCreateModelFlyout.h"

#include "LocalCreation.h"
#include "LocalReconstructProject.h"
#include "ui_LocalCreateModelFlyout.h"

#include <QIcon>

namespace Kvl::AppCreate {

LocalCreateModelFlyout::LocalCreateModelFlyout(MainState* state, QWidget* parent)
    : CreateModelFlyout(state, parent), m_ui(new Ui::LocalCreateModelFlyout)
{
    m_ui->setupUi(this);
    SetUpNameRow(m_ui->modelname_lineedit, m_ui->label_2, m_ui->close_toolButton);
    SetUpQualityButtons(m_ui->draft_button, m_ui->best_button);
    m_ui->advanced_frame->setEnabled(true);
    ShowAdvanced(true);
    // Comes after the section's visibility is set, because that changes the size the layout asks
    // for.
    adjustSize();
}

LocalCreateModelFlyout::~LocalCreateModelFlyout()
{
    delete m_ui;
}

// Fills in the choices made here and leaves photos, project folder and `finished` to the caller.
// Spaces are taken out of the name, so "My Old House" becomes "MyOldHouse". The sliders count only
// with ultra: position 0 picks the smooth or coarse level, every other position the detailed or
// fine one.
void LocalCreateModelFlyout::GetRequest(LocalCreationRequest& request) const
{
    const bool ultra = IsUltra();
    request.name = GetModelName().remove(QLatin1Char(' '));
    request.quality = ultra ? 9 : 7;
    request.smartCrop = m_ui->smartcrop_checkbox->isChecked();
    request.smartTexture = m_ui->smarttex_checkbox->isChecked();
    request.generateTextures = m_ui->generateTextures_checkBox->isChecked();
    // Standard refines with the engine's own standard levels, whatever the
    // sliders show.
    request.surface = !ultra ? kStandardSurface : m_ui->smooth_slider->value() == 0 ? kSmoothSurface : kDetailedSurface;
    request.resolution = !ultra                               ? kStandardResolution
                         : m_ui->details_slider->value() == 0 ? kCoarseResolution
                                                              : kFineResolution;
}

// Clears the photo folder but does not touch the project's image list.
void LocalCreateModelFlyout::GetProject(LocalReconstructProject& project) const
{
    LocalCreationRequest chosen;
    GetRequest(chosen);
    project.name = chosen.name;
    project.quality = chosen.quality;
    project.outputDir = QDir(QString());
    project.smartCrop = chosen.smartCrop;
    project.smartTexture = chosen.smartTexture;
    project.generateTextures = chosen.generateTextures;
    project.surface = chosen.surface;
    project.resolution = chosen.resolution;
    project.photoDir.clear();
}

void LocalCreateModelFlyout::GetCreationParameters(
    Kvl::Services::MeshCreationTask::CreationParameters& parameters) const
{
    parameters.name = GetModelName().remove(QLatin1Char(' '));
    parameters.quality = IsUltra() ? EMeshQuality::EMeshQuality_Best : EMeshQuality::EMeshQuality_Draft;
    parameters.smartCrop = m_ui->smartcrop_checkbox->isChecked();
    parameters.smartTexture = m_ui->smarttex_checkbox->isChecked();
}

// Asks isHidden rather than isVisible, because isVisible is also false while the flyout itself is
// not on screen. The toggle would then misread an open section as closed.
bool LocalCreateModelFlyout::IsAdvancedShown() const
{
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
    m_ui->advanced_frame->setEnabled(ultra);
    ShowAdvanced(ultra);
    adjustSize();
}

// The icon shows what the next click does: collapse while the section is open, expand while it is
// closed.
void LocalCreateModelFlyout::ShowAdvanced(bool shown)
{
    m_ui->advanced_frame->setVisible(shown);
    m_ui->advanced_button->setIcon(QIcon(shown ? QStringLiteral(":/resources/images/sys_panel_collapse.png")
                                               : QStringLiteral(":/resources/images/sys_panel_expand.png")));
}

} // namespace Kvl::AppCreate
