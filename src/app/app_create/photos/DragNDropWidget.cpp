/*
 * Collects photo paths from a click or a drop and sends them out in one signal. The widget filters
 * its own events: a mouse press goes to BrowseForFiles, a drop to DroppedPaths, and both end in
 * Deliver, which emits LoadFiles and hides the panel. A cancelled dialog or a drop without local
 * files delivers nothing, so the panel stays as it is.
 */
#include "DragNDropWidget.h"

#include "ui_DragNDropWidget.h"

#include <app_create/pages/AState.h>
#include <app_create/pages/CreateViewController.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_base/view/BaseView.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace Kvl::AppCreate {

namespace {

// An upper bound: QIcon::pixmap may return a smaller picture, but does not scale one up.
constexpr int kPictureSize = 96;

QStringList ChooseFiles(QWidget* parent, const QString& startFolder)
{
    return QFileDialog::getOpenFileNames(parent, QString(Kvl::Resource::String::OPEN_FILE_DIALOG_TITLE), startFolder,
                                         DragNDropWidget::tr("JPEG photos (*.jpg *.JPG)"));
}

Kvl::Services::IConfigManager& Config()
{
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
}

} // namespace

DragNDropWidget::DragNDropWidget(CreateViewController* controller, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::DragNDropWidget), m_controller(controller), m_chooser(&ChooseFiles)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    m_ui->target_label->setPixmap(
        Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("dragdrop")).pixmap(kPictureSize));
    installEventFilter(this);
}

DragNDropWidget::~DragNDropWidget()
{
    delete m_ui;
}

void DragNDropWidget::SetFileChooser(FileChooser chooser)
{
    // Keeps m_chooser callable, as calling an empty std::function throws.
    m_chooser = chooser ? std::move(chooser) : FileChooser(&ChooseFiles);
}

QString DragNDropWidget::LastImageFolder()
{
    // The stored folder wins; the most recently used one is the fallback while none is stored.
    const QString folder = Config().GetLastOpenedFolder(false);
    return folder.isEmpty() ? RetrieveMruFolder() : folder;
}

// Which of the chosen files the project can use is the project's to say: it
// names every one it leaves out, so one stray file costs no other photo.
bool DragNDropWidget::BrowseForFiles()
{
    // The casts give both branches one type, which the conditional operator needs. Without a
    // controller or view the panel itself is the dialog's parent.
    QWidget* parent = m_controller != nullptr && m_controller->getView() != nullptr
                          ? static_cast<QWidget*>(m_controller->getView())
                          : static_cast<QWidget*>(this);
    const QStringList paths = m_chooser(parent, LastImageFolder());
    if (paths.isEmpty())
        return false;
    // The first path alone decides: for /a/b/x.jpg the next dialog starts in /a/b. A cancelled
    // dialog never gets here and keeps the old folder.
    Config().SetLastOpenedFolder(QFileInfo(paths.first()).absolutePath(), false);
    Deliver(paths);
    return true;
}

QStringList DragNDropWidget::DroppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir()) {
            // Subfolders are not entered: a folder with b.jpg, a.jpg and a subfolder c yields
            // a.jpg, then b.jpg. An empty folder adds nothing.
            const QFileInfoList files = QDir(info.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo& file : files)
                paths.append(file.absoluteFilePath());
        } else {
            // A file that is gone is still handed on: the project names it.
            paths.append(info.absoluteFilePath());
        }
    }
    return paths;
}

void DragNDropWidget::Deliver(const QStringList& paths)
{
    // Directly connected receivers run to their end while the panel is still visible; it hides
    // only afterwards.
    emit LoadFiles(paths);
    hide();
}

bool DragNDropWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled panel reacts to neither clicks nor drags; its events take the normal path.
    if (watched != this || !isEnabled())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // Any mouse button opens the dialog. The press is not consumed: after the dialog closes it
    // goes on to the widget's normal handling.
    case QEvent::MouseButtonPress: (void)BrowseForFiles(); break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Move events come often, so only the presence of URLs is checked and no folder is read. A
        // drag of web links is therefore accepted here, yet ignored when dropped.
        if (drag->mimeData() != nullptr && drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = DroppedPaths(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        Deliver(paths);
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Kvl::AppCreate
