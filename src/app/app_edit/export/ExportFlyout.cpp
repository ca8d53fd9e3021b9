#include "ui_ExportFlyout.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <app_edit/export/ExportAsFlyout.h>
#include <app_edit/export/ExportDecimationFlyout.h>
#include <app_edit/export/ExportFlyout.h>
#include <app_edit/export/ExportOBJQuadFlyout.h>
#include <app_edit/export/ExportPNGFlyout.h>
#include <app_edit/export/ExportPanelSupport.h>
#include <app_edit/export/ExportPointCloudFlyout.h>
#include <app_edit/export/ExportTemplateFlyout.h>
#include <app_edit/export/ExportTextureFlyout.h>
#include <app_edit/export/ExportUpAxis.h>
#include <app_edit/export/ExportVideoFlyout.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/ExportParameters.h>
#include <app_service/service/documents/KvlDocument.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <common_util/Dir.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_toolkit/commands/display/OrthoCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QSpacerItem>

#include <cmath>

namespace Kvl::AppEdit {

namespace String = Kvl::Resource::String;
using Kvl::Services::ExportParameters;

namespace {

const QStringList kModelFormats{QStringLiteral("OBJ"), QStringLiteral("OBJ(Quads)"), QStringLiteral("FBX"),
                                QStringLiteral("STL"), QStringLiteral("PLY"),        QStringLiteral("XYZ"),
                                QStringLiteral("PTS")};

ExportFlyout::TargetChooser& Chooser()
{
    static ExportFlyout::TargetChooser chooser;
    return chooser;
}

QString AskForTarget(QWidget* parent, const QString& proposed, const QString& filter, bool folderOnly)
{
    if (Chooser())
        return Chooser()(parent, proposed, filter, folderOnly);
    if (folderOnly)
        return QFileDialog::getExistingDirectory(parent, String::EXPORT_FILE_DIALOG_TITLE, proposed,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    return QFileDialog::getSaveFileName(parent, String::EXPORT_FILE_DIALOG_TITLE, proposed, filter);
}

int RememberedIndex(const QString& key)
{
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    return settings.value(key, 0).toInt();
}

void Remember(const QString& key, int index)
{
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    settings.setValue(key, index);
}

void RestoreIndex(QComboBox* box, const QString& key)
{
    const int index = RememberedIndex(key);
    if (box != nullptr && index >= 0 && index < box->count() && index != box->currentIndex())
        box->setCurrentIndex(index);
}

// The action group of the view's display-mode commands; null without them.
QActionGroup* DisplayModes(Kvl::UiToolkit::MeshViewController* controller)
{
    if (controller == nullptr)
        return nullptr;
    auto* group = qobject_cast<Kvl::UiBase::CommandGroup*>(controller->findCommand(
        Kvl::UiBase::CommandGroup::className() + String::COMMAND_TOOLPANEL_GROUP_VISUALIZATION));
    return group != nullptr ? group->groupActionGroup() : nullptr;
}

QAction* OrthoAction(Kvl::UiToolkit::MeshViewController* controller)
{
    return controller != nullptr ? controller->findCommand(Kvl::UiToolkit::OrthoCommand::className()) : nullptr;
}

Mavix::Objects::IQVMNode* MainModelOf(Kvl::UiToolkit::MeshViewController* controller)
{
    if (controller == nullptr || controller->getScene3D() == nullptr)
        return nullptr;
    return controller->getScene3D()->getMainModel();
}

} // namespace

ExportFlyout::ExportFlyout(ExportKind kind, Kvl::UiToolkit::MeshViewController* controller)
    : m_form(std::make_unique<Ui::ExportFlyout>()), m_controller(controller), m_kind(kind)
{
    m_form->setupUi(this);
    m_formatFilters = {{QStringLiteral("OBJ"), String::FILE_FORMAT_OBJ_FILTER_TEXT},
                       {QStringLiteral("STL"), String::FILE_FORMAT_STL_FILTER_TEXT},
                       {QStringLiteral("FBX"), String::FILE_FORMAT_FBX_FILTER_TEXT},
                       {QStringLiteral("QVP"), String::FILE_FORMAT_QVP_FILTER_TEXT},
                       {QStringLiteral("OBJ(Quads)"), String::FILE_FORMAT_OBJ_QUAD_FILTER_TEXT},
                       {QStringLiteral("PLY"), String::FILE_FORMAT_PLY_FILTER_TEXT},
                       {QStringLiteral("XYZ"), String::FILE_FORMAT_XYZ_FILTER_TEXT},
                       {QStringLiteral("PTS"), String::FILE_FORMAT_PTS_FILTER_TEXT}};
    setupLayoutForKind(kind);

    QComboBox* box = m_form->FileTypeComboBox;
    switch (kind) {
    case eExportKindModel:
        fillModelFormats(box);
        buildModelPanels(this, m_form->ExportMainLayout, 1);
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ExportFlyout::OnModelFormatChanged);
        break;
    case eExportKindTemplate:
        buildTemplatePanel(this, m_form->ExportMainLayout, 2, box);
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ExportFlyout::OnTemplateChanged);
        break;
    case eExportKindOption: {
        m_quickRow = new ExportAsFlyout(m_form->tab_quick_export);
        m_quickRow->fileTypeLabel()->setText(String::MESH_EXPORT_TEMPLATE_EXPORT_AS_LABEL);
        m_form->quickexport_layout->insertWidget(0, m_quickRow);
        buildTemplatePanel(m_form->tab_quick_export, m_form->quickexport_layout, 1, m_quickRow->fileTypeComboBox());
        buildModelPanels(m_form->normal_export_frame, m_form->modelexport_layout, 0);
        m_advancedRow = new ExportAsFlyout(m_form->normal_export_frame);
        m_form->modelexport_layout->insertWidget(0, m_advancedRow);
        fillModelFormats(m_advancedRow->fileTypeComboBox());
        connect(m_quickRow->fileTypeComboBox(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ExportFlyout::OnTemplateChanged);
        connect(m_advancedRow->fileTypeComboBox(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ExportFlyout::OnModelFormatChanged);
        for (QBoxLayout* layout : {m_form->quickexport_layout, m_form->modelexport_layout})
            layout->addItem(new QSpacerItem(40, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
        connect(m_form->export_tab, &QTabWidget::currentChanged, this, &ExportFlyout::OnExportTabChanged);
        OnExportTabChanged(m_form->export_tab->currentIndex());
        setFixedWidth(330);
        break;
    }
    case eExportKindImage:
        m_formatFilters.insert(QStringLiteral("PNG"), String::FILE_FORMAT_PNG_FILTER_TEXT);
        box->addItem(QStringLiteral("PNG"), QString(String::FILE_FORMAT_PNG_FILTER_TEXT));
        m_image = new ExportPNGFlyout(controller != nullptr ? controller->getView() : nullptr, DisplayModes(controller),
                                      OrthoAction(controller), this);
        addSubPanel(m_image, m_form->ExportMainLayout, 2);
        break;
    case eExportKindVideo:
        m_formatFilters.insert(QStringLiteral("AVI"), String::FILE_FORMAT_AVI_FILTER_TEXT);
        m_formatFilters.insert(QStringLiteral("MKV"), String::FILE_FORMAT_MKV_FILTER_TEXT);
        box->addItem(QStringLiteral("AVI"), QString(String::FILE_FORMAT_AVI_FILTER_TEXT));
        box->addItem(QStringLiteral("MKV"), QString(String::FILE_FORMAT_MKV_FILTER_TEXT));
        m_video = new ExportVideoFlyout(controller != nullptr ? controller->getView() : nullptr,
                                        DisplayModes(controller), this);
        addSubPanel(m_video, m_form->ExportMainLayout, 2);
        connect(this, &ExportFlyout::StopPreview, m_video, &ExportVideoFlyout::OnStopPreview);
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ExportFlyout::OnModelFormatChanged);
        break;
    }
    if (m_texture != nullptr && m_decimation != nullptr) {
        connect(m_texture, &ExportTextureFlyout::UpdateDecimationSliderValue, m_decimation,
                &ExportDecimationFlyout::UpdateDecimationValue);
        connect(m_texture, &ExportTextureFlyout::updateTextureModeChange, m_decimation,
                &ExportDecimationFlyout::updateTextureModeChange);
    }
    if (kind != eExportKindOption)
        box->setEnabled(box->count() >= 2);
    box->adjustSize();
}

ExportFlyout::~ExportFlyout() = default;

void ExportFlyout::setTargetChooser(TargetChooser chooser)
{
    Chooser() = std::move(chooser);
}

void ExportFlyout::setupLayoutForKind(ExportKind kind)
{
    if (kind == eExportKindOption) {
        m_form->FileTypeComboBox->hide();
        m_form->labelFileType->hide();
        m_form->ExportMainLayout->removeItem(m_form->verticalLayout_2);
    } else {
        m_form->export_tab->hide();
        m_form->ExportMainLayout->removeWidget(m_form->export_tab);
    }
}

void ExportFlyout::fillModelFormats(QComboBox* box)
{
    for (const QString& format : kModelFormats)
        box->addItem(format, m_formatFilters.value(format));
}

void ExportFlyout::addSubPanel(QWidget* panel, QBoxLayout* layout, int index)
{
    panel->hide();
    layout->insertWidget(std::min(index, layout->count()), panel);
    m_subPanels.append(panel);
}

void ExportFlyout::buildModelPanels(QWidget* parent, QBoxLayout* layout, int index)
{
    Kvl::UiToolkit::MeshView* view = m_controller != nullptr ? m_controller->getView() : nullptr;
    m_texture = new ExportTextureFlyout(view, parent);
    addSubPanel(m_texture, layout, index);
    m_quads = new ExportOBJQuadFlyout(parent);
    addSubPanel(m_quads, layout, index);
    m_decimation = new ExportDecimationFlyout(view, parent);
    addSubPanel(m_decimation, layout, index);
    m_pointCloud = new ExportPointCloudFlyout(m_controller, parent);
    addSubPanel(m_pointCloud, layout, index);
    m_upAxis = new ExportUpAxis(m_controller, parent);
    addSubPanel(m_upAxis, layout, index);
}

void ExportFlyout::buildTemplatePanel(QWidget* parent, QBoxLayout* layout, int index, QComboBox* box)
{
    QList<ExportTemplate> templates;
    if (!readExportTemplates(templates, m_formatFilters))
        return;
    Kvl::UiToolkit::MeshView* view = m_controller != nullptr ? m_controller->getView() : nullptr;
    m_template = new ExportTemplateFlyout(view, templates, parent);
    parent->setToolTip(m_template->toolTip());
    addSubPanel(m_template, layout, index);
    for (const ExportTemplate& entry : templates)
        box->addItem(entry.name, formatFilterOf(entry.format));
}

QString ExportFlyout::formatNamed(const QString& format) const
{
    for (auto it = m_formatFilters.cbegin(); it != m_formatFilters.cend(); ++it) {
        if (it.key().compare(format, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return QString();
}

QString ExportFlyout::formatFilterOf(const QString& format) const
{
    return m_formatFilters.value(formatNamed(format));
}

ExportKind ExportFlyout::kind() const
{
    return m_kind;
}

const QMap<QString, QString>& ExportFlyout::formatFilters() const
{
    return m_formatFilters;
}

QLabel* ExportFlyout::fileTypeLabel() const
{
    return m_form->labelFileType;
}

void ExportFlyout::setCurrentTab(int index)
{
    m_form->export_tab->setCurrentIndex(index);
}

ExportDecimationFlyout* ExportFlyout::decimationPanel() const
{
    return m_decimation;
}

ExportTextureFlyout* ExportFlyout::texturePanel() const
{
    return m_texture;
}

ExportUpAxis* ExportFlyout::upAxisPanel() const
{
    return m_upAxis;
}

ExportTemplateFlyout* ExportFlyout::templatePanel() const
{
    return m_template;
}

ExportOBJQuadFlyout* ExportFlyout::quadPanel() const
{
    return m_quads;
}

ExportPointCloudFlyout* ExportFlyout::pointCloudPanel() const
{
    return m_pointCloud;
}

ExportPNGFlyout* ExportFlyout::imagePanel() const
{
    return m_image;
}

ExportVideoFlyout* ExportFlyout::videoPanel() const
{
    return m_video;
}

QList<QWidget*> ExportFlyout::subPanels() const
{
    return m_subPanels;
}

QComboBox* ExportFlyout::modelFormatBox() const
{
    return m_kind == eExportKindOption ? m_advancedRow->fileTypeComboBox() : m_form->FileTypeComboBox;
}

QComboBox* ExportFlyout::templateBox() const
{
    if (m_kind == eExportKindTemplate)
        return m_form->FileTypeComboBox;
    return m_kind == eExportKindOption ? m_quickRow->fileTypeComboBox() : nullptr;
}

bool ExportFlyout::isTemplateMode() const
{
    return m_kind == eExportKindTemplate || (m_kind == eExportKindOption && m_form->export_tab->currentIndex() == 0);
}

QComboBox* ExportFlyout::currentFormatComboBox() const
{
    if (m_kind != eExportKindOption)
        return m_form->FileTypeComboBox;
    return isTemplateMode() ? m_quickRow->fileTypeComboBox() : m_advancedRow->fileTypeComboBox();
}

QString ExportFlyout::currentFormat() const
{
    if (isTemplateMode()) {
        const ExportTemplate* chosen = m_template != nullptr ? m_template->currentTemplate() : nullptr;
        return chosen != nullptr && !chosen->name.isEmpty() ? formatNamed(chosen->format) : QString();
    }
    return currentFormatComboBox()->currentText();
}

void ExportFlyout::clearExportLayout()
{
    for (QWidget* panel : m_subPanels) {
        if (!(m_kind == eExportKindOption && panel == m_template))
            panel->hide();
    }
    if (m_texture != nullptr && MainModelOf(m_controller) != nullptr)
        m_texture->textureModeComboBox()->setCurrentIndex(0);
}

void ExportFlyout::OnModelFormatChanged()
{
    QComboBox* box = modelFormatBox();
    clearExportLayout();
    if (m_kind == eExportKindModel)
        Remember(String::EDIT_EXPORT_MODEL_FILE_TYPE_INDEX_TEXT, box->currentIndex());
    m_modelFilter = box->currentData().toString();
    showPanelsOf(box->currentText());
    FitFlyoutToContent(m_kind == eExportKindOption ? m_form->normal_export_frame : static_cast<QWidget*>(this));
    update();
}

void ExportFlyout::showPanelsOf(const QString& format)
{
    const auto show = [](QWidget* panel) {
        if (panel != nullptr)
            panel->show();
    };
    if (format == QLatin1String("OBJ") || format == QLatin1String("FBX")) {
        show(m_decimation);
        if (m_texture != nullptr)
            m_texture->resetMaps();
        show(m_texture);
        show(m_upAxis);
    } else if (format == QLatin1String("OBJ(Quads)")) {
        show(m_quads);
        show(m_upAxis);
    } else if (format == QLatin1String("STL") || format == QLatin1String("PLY")) {
        show(m_decimation);
        show(m_upAxis);
    } else if (format == QLatin1String("XYZ") || format == QLatin1String("PTS")) {
        show(m_pointCloud);
    } else if (format == QLatin1String("PNG")) {
        show(m_image);
    } else if (format == QLatin1String("AVI") || format == QLatin1String("MKV")) {
        show(m_video);
    }
}

void ExportFlyout::OnTemplateChanged()
{
    QComboBox* box = templateBox();
    if (box == nullptr)
        return;
    Remember(String::EDIT_EXPORT_TEMPLATE_FILE_TYPE_INDEX_TEXT, box->currentIndex());
    if (m_template != nullptr && m_template->selectTemplate(box->currentIndex())) {
        m_templateFilter = formatFilterOf(m_template->currentTemplate()->format);
        m_template->show();
        m_template->syncCoordinateGrid();
    }
    FitFlyoutToContent(m_template != nullptr ? static_cast<QWidget*>(m_template) : this);
    update();
}

// A hidden advanced frame takes no room in the fixed-size flyout.
void ExportFlyout::OnExportTabChanged(int index)
{
    if (index == 1) {
        m_form->vertical_layout->addWidget(m_form->normal_export_frame);
        m_form->normal_export_frame->show();
    } else {
        m_form->normal_export_frame->hide();
        m_form->vertical_layout->removeWidget(m_form->normal_export_frame);
    }
    FitFlyoutToContent(index == 1 ? m_form->normal_export_frame : m_form->tab_quick_export);
    m_form->export_tab->update();
}

QString ExportFlyout::documentPath() const
{
    if (m_controller == nullptr || m_controller->getScene3D() == nullptr)
        return QString();
    const auto document = Kvl::Services::DocumentService::GetInstance().getDocumentbyScene(m_controller->getScene3D());
    return document ? document->getFilePath() : QString();
}

void ExportFlyout::showEvent(QShowEvent* /*event*/)
{
    if (m_controller == nullptr || m_controller->getScene3D() == nullptr)
        return;
    const QString document = documentPath();
    if (document.isEmpty())
        return;
    const QFileInfo info(document);
    if (!info.baseName().isEmpty())
        m_chosenPath = QDir(info.absolutePath()).filePath(info.baseName());
    switch (m_kind) {
    case eExportKindModel:
        RestoreIndex(m_form->FileTypeComboBox, String::EDIT_EXPORT_MODEL_FILE_TYPE_INDEX_TEXT);
        OnModelFormatChanged();
        break;
    case eExportKindTemplate:
        RestoreIndex(m_form->FileTypeComboBox, String::EDIT_EXPORT_TEMPLATE_FILE_TYPE_INDEX_TEXT);
        OnTemplateChanged();
        break;
    case eExportKindOption: {
        RestoreIndex(m_quickRow->fileTypeComboBox(), String::EDIT_EXPORT_TEMPLATE_FILE_TYPE_INDEX_TEXT);
        OnTemplateChanged();
        QComboBox* advanced = m_advancedRow->fileTypeComboBox();
        const int index = RememberedIndex(String::EDIT_EXPORT_MODEL_FILE_TYPE_INDEX_TEXT);
        if (index >= 0 && index < advanced->count() && index != advanced->currentIndex()) {
            QSignalBlocker quiet(advanced);
            advanced->setCurrentIndex(index);
        }
        OnModelFormatChanged();
        break;
    }
    case eExportKindImage:
    case eExportKindVideo: OnModelFormatChanged(); break;
    }
}

QString ExportFlyout::defaultFileName(const QString& baseName) const
{
    switch (m_kind) {
    case eExportKindModel:
        if (m_decimation == nullptr || currentFormat() == QLatin1String("OBJ(Quads)")
            || std::abs(m_decimation->decimationRatio()) < 1e-5)
            return baseName;
        return QStringLiteral("%1-%2").arg(baseName, CountLabel(m_decimation->targetFaceCount()));
    case eExportKindTemplate: {
        const ExportTemplate* chosen = m_template != nullptr ? m_template->currentTemplate() : nullptr;
        if (chosen == nullptr)
            return baseName;
        return QStringLiteral("%1-%2-%3")
            .arg(baseName, QString(chosen->name).remove(QLatin1Char(' ')), CountLabel(m_template->targetFaceCount()));
    }
    case eExportKindVideo: {
        static const char* const kResolutions[] = {"4k", "1080p", "720p"};
        const int type = m_video != nullptr ? m_video->resolutionType() : -1;
        if (type < 0 || type > 2)
            return baseName;
        return QStringLiteral("%1-%2").arg(baseName, QLatin1String(kResolutions[type]));
    }
    default: return baseName;
    }
}

bool ExportFlyout::targetFolderWasMade() const
{
    return m_folderMade;
}

bool ExportFlyout::chooseTargetFile()
{
    m_folderMade = false;
    const QFileInfo document(documentPath());
    const QString folder = document.filePath().isEmpty() ? QDir::homePath() : document.absolutePath();
    const QString base = document.baseName().isEmpty() ? QStringLiteral("model") : document.baseName();
    const QString name = defaultFileName(base);
    const QString filter = isTemplateMode() ? m_templateFilter : m_modelFilter;
    Mavix::Objects::IQVMNode* model = MainModelOf(m_controller);
    if (filter == QString(String::FILE_FORMAT_OBJ_FILTER_TEXT) && model != nullptr && model->hasTexture()) {
        // A textured OBJ brings its materials and maps: a folder of its own.
        const QString parent = AskForTarget(this, folder, filter, true);
        if (parent.isEmpty())
            return false;
        const QString own = Kvl::Utilities::Dir::CreateFolderWithUniqueName(parent, name);
        if (own.isEmpty())
            return false;
        m_chosenPath = QDir(own).filePath(name + QStringLiteral(".obj"));
        m_folderMade = true;
        return true;
    }
    const QString chosen = AskForTarget(this, QDir(folder).filePath(name), filter, false);
    if (chosen.isEmpty())
        return false;
    m_chosenPath = chosen;
    return true;
}

std::unique_ptr<ExportParameters> ExportFlyout::buildExportParameters(QString* why) const
{
    const auto refuse = [why](const QString& reason) {
        if (why != nullptr)
            *why = reason;
        return std::unique_ptr<ExportParameters>();
    };
    const QString format = currentFormat();
    std::unique_ptr<ExportParameters> made;
    if (format == QLatin1String("OBJ") || format == QLatin1String("FBX")) {
        made = format == QLatin1String("OBJ")
                   ? std::unique_ptr<ExportParameters>(new Kvl::Services::OBJExportParameters)
                   : std::unique_ptr<ExportParameters>(new Kvl::Services::FBXExportParameters);
        if (m_texture != nullptr)
            m_texture->fillParameters(*made);
        made->decimationLevel = decimationLevel();
        made->faceCountText = m_decimation != nullptr ? CountLabel(m_decimation->targetFaceCount()) : QString();
    } else if (format == QLatin1String("STL") || format == QLatin1String("PLY")) {
        made = format == QLatin1String("STL")
                   ? std::unique_ptr<ExportParameters>(new Kvl::Services::STLExportParameters)
                   : std::make_unique<ExportParameters>();
        made->decimationLevel = decimationLevel();
        made->keepTextures = false;
    } else if (format == QLatin1String("OBJ(Quads)")) {
        auto quads = std::make_unique<Kvl::Services::OBJQuadExportParameters>();
        if (m_quads != nullptr && !isTemplateMode() && !m_quads->fillParameters(*quads))
            return refuse(tr("The target face count must lie between %1 and %2.")
                              .arg(m_quads->minimumCount())
                              .arg(m_quads->maximumCount()));
        made = std::move(quads);
    } else if (format == QLatin1String("QVP")) {
        made = std::make_unique<Kvl::Services::QVPExportParameters>();
    } else if (format == QLatin1String("XYZ") || format == QLatin1String("PTS")) {
        auto cloud =
            format == QLatin1String("XYZ")
                ? std::unique_ptr<Kvl::Services::PointCloudExportParameters>(new Kvl::Services::XYZExportParameters)
                : std::unique_ptr<Kvl::Services::PointCloudExportParameters>(new Kvl::Services::PTSExportParameters);
        if (m_pointCloud != nullptr)
            m_pointCloud->fillParameters(*cloud);
        made = std::move(cloud);
    } else if (format == QLatin1String("PNG")) {
        auto image = std::make_unique<Kvl::Services::PNGExportParameters>();
        if (m_image != nullptr)
            m_image->fillParameters(*image);
        made = std::move(image);
    } else if (format == QLatin1String("AVI") || format == QLatin1String("MKV")) {
        auto video = std::make_unique<Kvl::Services::AVIExportParameters>();
        if (m_video != nullptr)
            m_video->fillParameters(*video);
        if (m_video != nullptr && video->keyFrames.isEmpty())
            return refuse(tr("The video has no camera path: mark key frames or use the turntable."));
        made = std::move(video);
    } else {
        // Never a plain set without a target: the export would run on nothing.
        return refuse(isTemplateMode() ? tr("No export template is available.") : tr("No export format is chosen."));
    }
    const bool meshKind = format != QLatin1String("XYZ") && format != QLatin1String("PTS")
                          && format != QLatin1String("PNG") && format != QLatin1String("AVI")
                          && format != QLatin1String("MKV");
    if (meshKind) {
        made->coordSysType = getCoordSysType();
        made->yUp = isYUp();
    }
    if (!isTemplateMode() && m_decimation != nullptr && m_decimation->isVisible() && !m_decimation->isTargetValid())
        return refuse(tr("The target face count is out of range."));
    if (isTemplateMode())
        applyTemplateSettings(*made);
    made->filePath = m_chosenPath;
    return made;
}

void ExportFlyout::applyTemplateSettings(ExportParameters& p) const
{
    if (m_template == nullptr || m_template->currentTemplate() == nullptr)
        return;
    const qint64 target = m_template->targetFaceCount();
    Mavix::Objects::IQVMNode* model = MainModelOf(m_controller);
    if (target == 0 || model == nullptr || model->getFaceCount() == 0)
        return;
    const qint64 faces = qint64(model->getFaceCount());
    p.decimationLevel = target < faces ? double(faces - target) / double(faces) : 0.0;
    if (auto* quads = dynamic_cast<Kvl::Services::OBJQuadExportParameters*>(&p))
        quads->targetFaceCount = int(std::min<qint64>(target, INT32_MAX));
    const ExportParameters& chosen = m_template->currentTemplate()->parameters;
    p.coordSysType = chosen.coordSysType;
    p.yUp = chosen.yUp;
    p.noMaps = chosen.noMaps;
    p.keepTextures = chosen.keepTextures;
    p.mapWidth = chosen.mapWidth;
    p.mapHeight = chosen.mapHeight;
    p.multipleMaps = false;
    if (chosen.noMaps)
        return;
    const bool maps = chosen.diffuseMaps || chosen.normalMaps || chosen.displacementMaps;
    p.diffuseMaps = maps && model->hasTexture();
    p.normalMaps = chosen.normalMaps;
    p.displacementMaps = chosen.displacementMaps;
    p.keepTextures = !maps;
}

QString ExportFlyout::filepath() const
{
    return m_chosenPath;
}

double ExportFlyout::decimationLevel() const
{
    return m_decimation != nullptr ? m_decimation->decimationRatio() : 0.0;
}

int ExportFlyout::getCoordSysType() const
{
    return m_upAxis != nullptr ? m_upAxis->coordSysType() : 0;
}

bool ExportFlyout::isYUp() const
{
    return m_upAxis != nullptr && m_upAxis->isYUp();
}

} // namespace Kvl::AppEdit
