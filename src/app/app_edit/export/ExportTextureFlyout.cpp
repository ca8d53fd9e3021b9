/*
 * Lets the user choose between rebaked, original and no textures, and writes the choice with its
 * size and maps into the export parameters. A mode change enables or disables the size and map
 * controls and is then passed on by signal, after the size when the mode is a rebake. Each showing
 * with a model loaded runs the same mode handler again, so listeners hear the current state even
 * if nothing was clicked.
 */
#include "ui_ExportTextureFlyout.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <app_edit/export/ExportTextureFlyout.h>
#include <app_service/service/documents/ExportParameters.h>
#include <ui_toolkit/meshview/MeshView.h>

namespace Kvl::AppEdit {

namespace {

constexpr int kMultipleImagesEntry = 0;

// "<width>x<height>"; the first entry is 8192 x 8192 in several images.
QSize EntrySize(const QComboBox* sizes, int index)
{
    // The first entry's text is not parsed, so it need not follow the pattern of the others.
    if (index == kMultipleImagesEntry)
        return QSize(8192, 8192);
    // "4096x2048" gives 4096 by 2048. An index without an entry has empty text, which splits into
    // one empty part and gives 0 by 0.
    const QStringList parts = sizes->itemText(index).split(QLatin1Char('x'));
    return QSize(parts.first().toInt(), parts.last().toInt());
}

} // namespace

ExportTextureFlyout::ExportTextureFlyout(Kvl::UiToolkit::MeshView* view, QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::ExportTextureFlyout>()), m_view(view)
{
    m_form->setupUi(this);
    m_form->TextureSizeComboBox->setCurrentIndex(0);
    OnTextureSizeChanged(0);
    // Connected after the first index is set, so the explicit call above is the one that reports
    // the starting size.
    connect(m_form->TextureModeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ExportTextureFlyout::OnTextureModeChanged);
    connect(m_form->TextureSizeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ExportTextureFlyout::OnTextureSizeChanged);
    connect(m_form->MapGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &ExportTextureFlyout::OnMapClicked);
}

ExportTextureFlyout::~ExportTextureFlyout() = default;

QComboBox* ExportTextureFlyout::textureModeComboBox() const
{
    return m_form->TextureModeComboBox;
}

QComboBox* ExportTextureFlyout::textureSizeComboBox() const
{
    return m_form->TextureSizeComboBox;
}

Kvl::UiToolkit::MeshView* ExportTextureFlyout::meshView() const
{
    return m_view;
}

TextureMode ExportTextureFlyout::textureMode() const
{
    // The combo box entries must stand in the order of the TextureMode values, because the index
    // is cast without a check.
    return TextureMode(m_form->TextureModeComboBox->currentIndex());
}

QCheckBox* ExportTextureFlyout::mapCheckBox(const QString& objectName) const
{
    return findChild<QCheckBox*>(objectName);
}

void ExportTextureFlyout::fillParameters(Kvl::Services::ExportParameters& p) const
{
    const TextureMode mode = textureMode();
    // Only a rebake writes the map size; in the other modes mapWidth and mapHeight keep what the
    // caller had in them.
    if (mode == TextureMode::Rebake) {
        p.diffuseMaps = m_form->DiffuseColorMapCheckBox->isChecked();
        p.normalMaps = m_form->NormalMapCheckBox->isChecked();
        p.displacementMaps = m_form->DisplacementCheckBox->isChecked();
        p.mapOptionA = m_form->AOMapCheckBox->isChecked();
        p.mapOptionC = m_form->LumNormMapCheckBox->isChecked();
        const int entry = m_form->TextureSizeComboBox->currentIndex();
        const QSize size = EntrySize(m_form->TextureSizeComboBox, entry);
        p.mapWidth = size.width();
        p.mapHeight = size.height();
        // The size alone can't tell the two cases apart: the first entry gives 8192 by 8192 with
        // this flag set, and an entry reading "8192x8192" would give the same size without it.
        p.multipleMaps = entry == kMultipleImagesEntry;
    } else {
        p.diffuseMaps = p.normalMaps = p.displacementMaps = p.mapOptionA = p.mapOptionC = false;
        p.multipleMaps = false;
        p.noMaps = mode == TextureMode::None;
    }
    // Written in every mode. Original ends with all maps off, noMaps false and keepTextures true;
    // None ends with noMaps true and keepTextures false.
    p.keepTextures = mode == TextureMode::Original;
}

void ExportTextureFlyout::resetMaps()
{
    for (QCheckBox* box :
         {m_form->NormalMapCheckBox, m_form->DisplacementCheckBox, m_form->AOMapCheckBox, m_form->LumNormMapCheckBox}) {
        box->setChecked(false);
        box->setEnabled(true);
    }
    // The diffuse box is only disabled. Its check mark stays as it was.
    m_form->DiffuseColorMapCheckBox->setEnabled(false);
}

void ExportTextureFlyout::OnTextureSizeChanged(int index)
{
    emit UpdateDecimationSliderValue(
        index == kMultipleImagesEntry ? -1 : EntrySize(m_form->TextureSizeComboBox, index).width());
}

void ExportTextureFlyout::OnTextureModeChanged(int index)
{
    const bool rebake = TextureMode(index) == TextureMode::Rebake;
    m_form->TextureSizeComboBox->setEnabled(rebake);
    m_form->ContentFrame->setEnabled(rebake);
    // The size goes out before the mode, so whoever judges the face count on the mode signal
    // already has the current width.
    if (rebake)
        OnTextureSizeChanged(m_form->TextureSizeComboBox->currentIndex());
    emit updateTextureModeChange(TextureMode(index));
}

// At least one map stays chosen.
void ExportTextureFlyout::OnMapClicked()
{
    // LumNorm brings the diffuse and AO maps with it. That is why the test below can leave it out:
    // when it is checked, two of the tested boxes are checked too. setChecked does not raise
    // buttonClicked, so this slot does not call itself.
    if (m_form->LumNormMapCheckBox->isChecked()) {
        m_form->DiffuseColorMapCheckBox->setChecked(true);
        m_form->AOMapCheckBox->setChecked(true);
    }
    if (!m_form->DiffuseColorMapCheckBox->isChecked() && !m_form->NormalMapCheckBox->isChecked()
        && !m_form->DisplacementCheckBox->isChecked() && !m_form->AOMapCheckBox->isChecked())
        m_form->DiffuseColorMapCheckBox->setChecked(true);
}

void ExportTextureFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Hiding does not uncheck: fillParameters still reads both boxes.
    m_form->LumNormMapCheckBox->hide();
    m_form->AOMapCheckBox->hide();
    if (m_view == nullptr || m_view->getScene3D() == nullptr || m_view->getScene3D()->getMainModel() == nullptr)
        return;
    m_form->DiffuseColorMapCheckBox->setEnabled(true);
    if (!m_view->getScene3D()->getMainModel()->hasTexture()) {
        m_form->DiffuseColorMapCheckBox->setChecked(false);
        // Blocked so that the mode handler runs once, through the call at the end, whether or not
        // the mode had to be changed here.
        QSignalBlocker quiet(m_form->TextureModeComboBox);
        m_form->TextureModeComboBox->setCurrentIndex(int(TextureMode::None));
    }
    OnTextureModeChanged(m_form->TextureModeComboBox->currentIndex());
}

} // namespace Kvl::AppEdit
