#include "PublishToGalleryFlyout.h"

#include "PublishGuards.h"
#include "ui_PublishToGalleryFlyout.h"

#include <app_service/cloud/GalleryWebApiWrapper.h>
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QDesktopServices>
#include <QGraphicsDropShadowEffect>

namespace Kvl::AppEdit {

namespace S = Kvl::Resource::String;

PublishToGalleryFlyout::PublishToGalleryFlyout(Mavix::Graphics::QvmScene* scene,
                                               std::unique_ptr<GalleryPublication> publication, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PublishToGalleryFlyout>()), m_scene(scene),
      m_publication(publication ? std::move(publication) : std::make_unique<GalleryPublication>())
{
    m_ui->setupUi(this);
    auto* shadow = new QGraphicsDropShadowEffect(m_ui->pushButton_screencapture);
    shadow->setBlurRadius(7);
    shadow->setOffset(0);
    m_ui->pushButton_screencapture->setGraphicsEffect(shadow);
    FillCategories();
}

PublishToGalleryFlyout::~PublishToGalleryFlyout() = default;

void PublishToGalleryFlyout::FillCategories()
{
    const Kvl::Resource::Text* categories[] = {
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_ART,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_GAMES_FILM,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_MUSEUM,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_SCIENCE,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_HERITAGE,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_ARCHEOLOGY,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_DESIGN,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_FASHION,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_ENGINEERING,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_INSPECTION,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_MEDICAL,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_TOURISM,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_ADVERTISING,
        &S::MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_OTHER,
    };
    m_ui->comboBox_category->clear();
    int id = 1;
    for (const Kvl::Resource::Text* category : categories)
        m_ui->comboBox_category->addItem(*category, id++);
}

void PublishToGalleryFlyout::ResetForm()
{
    m_ui->lineEdit_projecttitle->clear();
    m_ui->lineEdit_tags->clear();
    m_ui->textEdit_projectdescription->clear();
    m_ui->comboBox_category->setCurrentIndex(0);
}

void PublishToGalleryFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A running publication keeps its form; a fresh one starts empty.
    if (!IsPublishing())
        ResetForm();
    emit HaveProjectTitle(false);
    m_ui->lineEdit_projecttitle->setFocus();
}

void PublishToGalleryFlyout::SetCoverPicture(const QString& path)
{
    m_coverPath = path;
    const QPixmap picture(path);
    if (picture.isNull())
        return;
    m_ui->picture_screencapture->setPixmap(
        picture.scaled(m_ui->picture_screencapture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool PublishToGalleryFlyout::IsPublishing() const
{
    return m_publication->IsRunning();
}

void PublishToGalleryFlyout::on_lineEdit_projecttitle_textEdited(const QString& text)
{
    emit HaveProjectTitle(!text.isEmpty() && !IsPublishing());
}

GalleryPublicationRequest PublishToGalleryFlyout::Request() const
{
    GalleryPublicationRequest request;
    request.scene = m_scene;
    request.title = m_ui->lineEdit_projecttitle->text();
    request.description = m_ui->textEdit_projectdescription->toPlainText();
    request.categoryId = m_ui->comboBox_category->currentData().toInt();
    request.tags = m_ui->lineEdit_tags->text();
    request.allowDownload = m_ui->checkBox_sharemodel->isChecked();
    request.coverPath = m_coverPath;
    return request;
}

bool PublishToGalleryFlyout::CanPublish()
{
    if (m_ui->lineEdit_projecttitle->text().isEmpty()) {
        Kvl::UiBase::TaskDialog::showErrorMessage(this, S::MESH_PUBLISH_TO_GALLERY_MSG_TITLE_NO_TITLE_ERROR,
                                                  S::MESH_PUBLISH_TO_GALLERY_MSG_NO_TITLE_ERROR,
                                                  Kvl::UiToolkit::EDialogButtons_Ok);
        return false;
    }
    return true;
}

void PublishToGalleryFlyout::OnApplyChanges()
{
    // A second Apply while one runs would share its files: refused.
    if (IsPublishing() || !CanPublish())
        return;
    if (!m_publication->Start(Request(), this,
                              [this](const GalleryPublicationResult& result) { OnPublicationEnded(result); }))
        return;
    emit HaveProjectTitle(false);
    emit PublishInitiated();
}

void PublishToGalleryFlyout::OnPublicationEnded(const GalleryPublicationResult& result)
{
    m_lastResult = result;
    emit HaveProjectTitle(!m_ui->lineEdit_projecttitle->text().isEmpty());
    emit PublishCompleted(result.published);
    if (!result.published)
        Kvl::UiBase::TaskDialog::showErrorMessage(this, result.error, result.details,
                                                  Kvl::UiToolkit::EDialogButtons_Ok);
}

bool PublishToGalleryFlyout::OpenPublishedLink() const
{
    const QUrl& link = m_lastResult.openable;
    if (link.isEmpty() || !PublishGuards::IsGalleryLink(link, Kvl::Services::GalleryWebApiWrapper::GetBaseUrl()))
        return false;
    return QDesktopServices::openUrl(link);
}

} // namespace Kvl::AppEdit
