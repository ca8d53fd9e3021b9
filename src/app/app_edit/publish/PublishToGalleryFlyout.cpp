/*
 * Collects the project's details and takes them through sign-in, the terms question and the
 * publication. OnApplyChanges copies the form into m_pending; the gallery path then waits for
 * OnTermsAnswered before StartPublication, while the viewer path starts at once.
 * OnPublicationEnded stores the result, signals it and only then shows a message. m_asking marks
 * the time spent on the terms, and together with the publication's own running state it blocks a
 * second Apply and new screenshots. Sign-in, dialogs and signals can let the panel be destroyed,
 * so a QPointer is tested after them.
 */
#include "PublishToGalleryFlyout.h"

#include "PublishGuards.h"
#include "PublishToGalleryTermsOfUse.h"
#include "ScreenShooter.h"
#include "ui_PublishToGalleryFlyout.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <app_service/cloud/GalleryWebApiWrapper.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QDesktopServices>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QLoggingCategory>

namespace Kvl::AppEdit {

namespace {

Q_LOGGING_CATEGORY(lcPublishPanel, "kvl.publish.panel")

namespace S = Kvl::Resource::String;

constexpr QSize kScreenshotSize(1280, 720);
const QString kLaunchIcon = QStringLiteral(":/ui_base/dialog/images/sys_message_box_button_yes.png");

// Called on the main thread, which may wait for nothing: Login shows its
// window or restores the stored sign-in in local event loops.
bool SignInToCloud()
{
    Kvl::Services::CloudPlatformSession& session = Kvl::Services::CloudService::GetInstance().CloudSession();
    (void)session.Login(true);
    // The session's state is the answer; the return value of Login is ignored.
    return session.IsLoggedIn();
}

} // namespace

// A null publication is replaced by a default one, so m_publication can be used without a test
// everywhere below.
PublishToGalleryFlyout::PublishToGalleryFlyout(Mavix::Graphics::QvmScene* scene,
                                               std::unique_ptr<GalleryPublication> publication, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PublishToGalleryFlyout>()), m_scene(scene),
      m_publication(publication ? std::move(publication) : std::make_unique<GalleryPublication>()),
      m_signIn(&SignInToCloud)
{
    m_ui->setupUi(this);
    m_ui->pushButton_screencapture->setIcon(
        Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("apf_screenshot")));
    auto* shadow = new QGraphicsDropShadowEffect(m_ui->pushButton_screencapture);
    shadow->setBlurRadius(7);
    shadow->setOffset(0);
    m_ui->pushButton_screencapture->setGraphicsEffect(shadow);
    FillCategories();
    // Whoever gives the panel the keyboard gives it to the title, its first field.
    setFocusProxy(m_ui->lineEdit_projecttitle);
}

// The publication's worker holds only copies and shared state: it may outlive the panel.
PublishToGalleryFlyout::~PublishToGalleryFlyout() = default;

void PublishToGalleryFlyout::SetMeshView(Kvl::UiToolkit::MeshView* view)
{
    m_view = view;
}

void PublishToGalleryFlyout::SetPublishToVyzo(bool toViewer)
{
    // Besides hiding the cover and gallery fields, the flag stops screenshots, skips the title
    // check and the terms, and selects the service that a published link must belong to.
    m_toViewer = toViewer;
    m_ui->screencapture_frame->setVisible(!toViewer);
    m_ui->gallery_frame->setVisible(!toViewer);
}

void PublishToGalleryFlyout::SetSignInStep(SignInStep step)
{
    // An empty step restores the normal sign-in, so m_signIn can be called without a test.
    m_signIn = step ? std::move(step) : SignInStep(&SignInToCloud);
}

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
    // The ids follow the order of the list, from 1 for art to 14 for other, and Request sends
    // them. Moving or inserting an entry changes the ids of those after it.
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
    // A running publication keeps its form and its cover; a fresh one starts
    // empty, with a new screenshot of the view as it is now.
    if (!IsPublishing()) {
        ResetForm();
        if (m_view) {
            // A new shooter for each showing. The old cover path is cleared before the capture, so
            // a failed one cannot leave the previous picture in the request.
            m_shooter = std::make_unique<ScreenShooter>(m_view);
            m_shooter->SetSize(kScreenshotSize);
            m_coverPath.clear();
            TakeScreenshot();
        }
    }
    // Clearing the field in code does not fire textEdited, which reports only typing, so the empty
    // title has to be announced here.
    emit HaveProjectTitle(false);
    m_ui->lineEdit_projecttitle->setFocus();
}

void PublishToGalleryFlyout::on_pushButton_screencapture_clicked()
{
    TakeScreenshot();
}

// The cover belongs to the publication from Apply on: no new picture meanwhile.
void PublishToGalleryFlyout::TakeScreenshot()
{
    // There is no shooter until the panel has been shown with a view, and the viewer service takes
    // no cover.
    if (!m_shooter || IsPublishing() || m_toViewer)
        return;
    QPointer<PublishToGalleryFlyout> self(this);
    // The callback may come after the panel is gone, so it holds a QPointer instead of relying on
    // this.
    if (!m_shooter->Capture([self](bool taken) {
            if (self)
                self->OnScreenshotTaken(taken);
        })) {
        qCWarning(lcPublishPanel) << "No screenshot could be started: the view has no camera or scene.";
        // Listeners are told about a capture that could not start in the same way as about one
        // that failed.
        emit ScreenshotTaken(false);
    }
}

void PublishToGalleryFlyout::OnScreenshotTaken(bool taken)
{
    // After a failed capture the cover path and the preview stay as they are.
    if (taken && m_shooter && !m_shooter->GetPixmap().isNull())
        SetCoverPicture(m_shooter->GetFilePath());
    emit ScreenshotTaken(taken);
}

void PublishToGalleryFlyout::SetCoverPicture(const QString& path)
{
    m_coverPath = path;
    const QPixmap picture(path);
    if (picture.isNull())
        return;
    // Scaled to fit inside the label with its proportions kept; the file itself is not changed and
    // is sent at full size.
    m_ui->picture_screencapture->setPixmap(
        picture.scaled(m_ui->picture_screencapture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_ui->picture_screencapture->update();
}

bool PublishToGalleryFlyout::IsPublishing() const
{
    // The first part covers the terms, from Apply until the answer has been dealt with; the second
    // covers the publication itself.
    return m_asking || m_publication->IsRunning();
}

void PublishToGalleryFlyout::on_lineEdit_projecttitle_textEdited(const QString& text)
{
    emit HaveProjectTitle(!text.isEmpty() && !IsPublishing());
}

void PublishToGalleryFlyout::OfferApply()
{
    // Works out Apply's state again when something other than typing has changed it, such as the
    // end of a publication. Call it after m_asking is cleared, or it will report false.
    emit HaveProjectTitle(!m_ui->lineEdit_projecttitle->text().isEmpty() && !IsPublishing());
}

GalleryPublicationRequest PublishToGalleryFlyout::Request() const
{
    GalleryPublicationRequest request;
    // The view's scene wins over the one given to the constructor, which is used only when there
    // is no view.
    request.scene = m_view ? m_view->getScene3D() : m_scene;
    request.title = m_ui->lineEdit_projecttitle->text();
    request.description = m_ui->textEdit_projectdescription->toPlainText();
    request.categoryId = m_ui->comboBox_category->currentData().toInt();
    request.tags = m_ui->lineEdit_tags->text();
    request.allowDownload = m_ui->checkBox_sharemodel->isChecked();
    request.coverPath = m_coverPath;
    // Read here, on the main thread, where the screenshots are written.
    QFile cover(m_coverPath);
    // Megabytes to bytes, widened before the shift: a limit of 10 would give 10,485,760.
    const qint64 limit = qint64(Kvl::Services::GalleryWebApiWrapper::GetFileSizeLimitInMB(
                             Kvl::Services::GalleryWebApiWrapper::EFileType_Image))
                         << 20;
    // A cover that is missing, too large or unreadable leaves coverPng empty; the request is still
    // made, with the path in it.
    if (!m_coverPath.isEmpty() && cover.size() <= limit && cover.open(QIODevice::ReadOnly))
        request.coverPng = cover.readAll();
    request.toViewer = m_toViewer;
    Mavix::Graphics::QvmScene* scene = request.scene;
    // Without a scene or a main model the file name stays empty.
    if (Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr)
        request.modelFileName = QString::fromStdWString(model->getFilePath().c_str());
    return request;
}

// Shows the message itself, so the caller has only to return on false.
bool PublishToGalleryFlyout::CanPublish()
{
    if (m_ui->lineEdit_projecttitle->text().isEmpty()) {
        ShowFailure(S::MESH_PUBLISH_TO_GALLERY_MSG_TITLE_NO_TITLE_ERROR, S::MESH_PUBLISH_TO_GALLERY_MSG_NO_TITLE_ERROR);
        return false;
    }
    return true;
}

void PublishToGalleryFlyout::OnApplyChanges()
{
    // A second Apply while one runs would share its files: refused.
    if (IsPublishing())
        return;
    QPointer<PublishToGalleryFlyout> self(this);
    // The sign-in can run event loops, during which the panel may be destroyed; no member may be
    // touched before the test below.
    const bool signedIn = m_signIn();
    if (!self)
        return;
    if (!signedIn) {
        qCInfo(lcPublishPanel) << "Nobody is signed in: nothing is published.";
        return;
    }
    // The form is read once, after the sign-in. What is published is this copy, so edits made
    // while the terms are being asked have no effect on it.
    m_pending = Request();
    // The viewer service asks for no details and has no terms of its own.
    if (m_toViewer) {
        StartPublication();
        return;
    }
    if (!CanPublish())
        return;
    // Set before the question goes out, so that a second Apply is refused from here on. A cancel
    // request left from an earlier round is dropped as well.
    m_asking = true;
    m_cancelAsked = false;
    emit HaveProjectTitle(false);
    // The gallery is asked on a worker: the main thread never waits for it.
    if (!m_publication->AskTerms(this, [this](GalleryPublication::ETermsAnswer answer) { OnTermsAnswered(answer); })) {
        // The question could not be started, so the flag is taken back here; otherwise
        // IsPublishing would stay true and block every later Apply.
        m_asking = false;
        OfferApply();
    }
}

void PublishToGalleryFlyout::CancelPublication()
{
    // The question itself is not interrupted. The wish is noted, and OnTermsAnswered acts on it
    // when the answer arrives.
    if (m_asking) {
        m_cancelAsked = true;
        return;
    }
    if (m_publication->Cancel())
        qCInfo(lcPublishPanel) << "The publication is being cancelled.";
}

void PublishToGalleryFlyout::OnTermsAnswered(GalleryPublication::ETermsAnswer answer)
{
    // Tested before the answer is looked at, so a cancelled question shows neither an error nor
    // the terms. PublishCompleted is not emitted, since PublishInitiated never was.
    if (m_cancelAsked) {
        m_cancelAsked = false;
        m_asking = false;
        OfferApply();
        return;
    }
    if (answer == GalleryPublication::ETermsAnswer_QueryFailed) {
        // Cleared before OfferApply, which would otherwise still see a publication under way and
        // keep Apply off.
        m_asking = false;
        OfferApply();
        ShowFailure(S::MESH_PUBLISH_TO_GALLERY_MSG_TITLE_GENERAL_ERROR, S::MSG_ERROR_SERVER_CONNECTION_LOST);
        return;
    }
    if (answer == GalleryPublication::ETermsAnswer_NotAccepted) {
        // m_asking stays true while the dialog is open, so Apply is refused meanwhile. A Yes falls
        // through to the start below, just like terms accepted earlier.
        QPointer<PublishToGalleryFlyout> self(this);
        const int choice = Kvl::UiBase::TaskDialog::showWidget(this, new PublishToGalleryTermsOfUse(), true,
                                                               Kvl::UiToolkit::EDialogButtons_NoYes,
                                                               Kvl::UiToolkit::EDialogIcon_NoIcon);
        if (!self)
            return;
        if (choice != Kvl::UiToolkit::EDialogResult_Yes) {
            m_asking = false;
            OfferApply();
            return;
        }
    }
    // Cleared before the start, so that if Start refuses, OfferApply can switch Apply on again.
    m_asking = false;
    StartPublication();
}

void PublishToGalleryFlyout::StartPublication()
{
    if (!m_publication->Start(m_pending, this,
                              [this](const GalleryPublicationResult& result) { OnPublicationEnded(result); })) {
        // Without PublishInitiated the command pushes no context and shows no notification, so
        // there is nothing else to undo.
        OfferApply();
        return;
    }
    emit HaveProjectTitle(false);
    emit PublishInitiated();
}

// Taken by value because the link to open may be replaced by its signed form before the result is
// stored.
void PublishToGalleryFlyout::OnPublicationEnded(GalleryPublicationResult result)
{
    if (!result.openable.isEmpty() && !m_toViewer) {
        // The browser opens the project as the signed-in user; the signed form
        // counts only while it still leads to the configured gallery.
        const QUrl signedLink = Kvl::Services::CloudService::GetInstance().CloudSession().SignUrlForBrowser(
            result.openable.toString(), false);
        // If the signed link fails the check, the unsigned one from the result stays in place.
        if (PublishGuards::IsGalleryLink(signedLink, Kvl::Services::GalleryWebApiWrapper::GetBaseUrl()))
            result.openable = signedLink;
    }
    // Must be stored before PublishCompleted is emitted: the command reads LastResult in its
    // handler to tell a cancellation from a failure.
    m_lastResult = result;
    OfferApply();
    QPointer<PublishToGalleryFlyout> self(this);
    // The command closes the flyout in answer to this, so the panel may no longer exist when the
    // call returns.
    emit PublishCompleted(result.published);
    if (!self)
        return;
    // Tested before the failure case, because a cancelled publication would otherwise be shown as
    // an error.
    if (result.cancelled) {
        Kvl::UiBase::TaskDialog::showMessage(this, S::MESH_PUBLISH_TO_GALLERY_MSG_TITLE_PUBLISH_CANCELLED,
                                             S::MESH_PUBLISH_TO_GALLERY_MSG_PUBLISH_CANCELLED,
                                             Kvl::UiToolkit::EDialogButtons_Ok,
                                             Kvl::UiToolkit::EDialogIcon_Information);
        return;
    }
    if (!result.published) {
        ShowFailure(result.error, result.details);
        return;
    }
    ShowPublishedUrl();
}

void PublishToGalleryFlyout::ShowPublishedUrl()
{
    // The signed form acts for the user: only the plain link is logged.
    qCInfo(lcPublishPanel).noquote() << "Published URL:" << m_lastResult.link.toString();
    // With no link to open, success is reported without a launch button.
    if (m_lastResult.openable.isEmpty()) {
        Kvl::UiBase::TaskDialog::showMessage(this, S::MESH_PUBLISH_TO_GALLERY_MSG_TITLE_PUBLISH_SUCCEED,
                                             Kvl::UiToolkit::EDialogButtons_Ok,
                                             Kvl::UiToolkit::EDialogIcon_Information);
        return;
    }
    QPointer<PublishToGalleryFlyout> self(this);
    const int choice = Kvl::UiBase::TaskDialog::showMessage(
        this, S::MESH_PUBLISH_TO_GALLERY_MSG_TITLE_PUBLISH_SUCCEED, Kvl::UiToolkit::EDialogButtons_Ok,
        Kvl::UiToolkit::EDialogIcon_Information,
        {Kvl::UiToolkit::SIconButton{kLaunchIcon, m_toViewer ? S::MESH_PUBLISH_TO_VYZO_BUTTON_LAUNCH
                                                             : S::MESH_PUBLISH_TO_GALLERY_BUTTON_LAUNCH}});
    // Only an Ok answer opens the link, and only if the panel outlived the dialog.
    if (self && choice == Kvl::UiToolkit::EDialogResult_Ok)
        (void)OpenPublishedLink();
}

void PublishToGalleryFlyout::ShowFailure(const QString& title, const QString& message)
{
    Kvl::UiBase::TaskDialog::showErrorMessage(this, title, message, Kvl::UiToolkit::EDialogButtons_Ok);
}

bool PublishToGalleryFlyout::OpenPublishedLink() const
{
    const QUrl& link = m_lastResult.openable;
    // Each service has its own address, so a viewer link is compared with the viewer's and a
    // gallery link with the gallery's.
    const QString service = m_toViewer ? Kvl::Services::GalleryWebApiWrapper::GetViewerUrl()
                                       : Kvl::Services::GalleryWebApiWrapper::GetBaseUrl();
    // Checked again right before opening, whichever way the link got into the result. False means
    // it was refused here or that the desktop could not open it.
    if (link.isEmpty() || !PublishGuards::IsGalleryLink(link, service))
        return false;
    return QDesktopServices::openUrl(link);
}

} // namespace Kvl::AppEdit
