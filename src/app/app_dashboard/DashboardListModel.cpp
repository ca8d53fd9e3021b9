/*
 * Keeps the dashboard's list of local mesh files and carries out what the user asks of an entry:
 * open it, show its folder, rename it or remove it. The entries are shared pointers in
 * m_thumbnails, found either by file path or by a model index that is checked for range and type
 * first. Removal and renaming also emit signals carrying the paths, so that listeners can follow.
 * Of these actions only renaming changes anything on disk; removal drops the list entry alone.
 */
#include "DashboardListModel.h"

#include "DashboardThumbnail.h"

#include <common_res/String.h>
#include <ui_base/dialog/DialogTypes.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QUrl>

#include <memory>

namespace Kvl::AppDashboard {

namespace {

// One opener for the whole process, shared by all models and created on first use. While it is
// empty, folders go to the desktop services.
DashboardListModel::FolderOpener& Opener()
{
    static DashboardListModel::FolderOpener opener;
    return opener;
}

bool OpenFolder(const QUrl& url)
{
    const DashboardListModel::FolderOpener& opener = Opener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

} // namespace

DashboardListModel::DashboardListModel(QWidget* view) : DashboardListModelBase(view, nullptr) {}

DashboardListModel::~DashboardListModel() = default;

// Thumbnails of another type are passed over. The unique connection matters when a thumbnail is
// connected twice: without it, one click would run the slot, and so ask the removal question,
// twice.
void DashboardListModel::Connect(DashboardThumbnailBase* thumbnail, bool connect)
{
    auto* local = qobject_cast<DashboardThumbnail*>(thumbnail);
    if (local == nullptr)
        return;
    if (connect)
        QObject::connect(local, &DashboardThumbnail::TaskAction, this, &DashboardListModel::OnThumbnailTaskAction,
                         Qt::UniqueConnection);
    else
        QObject::disconnect(local, &DashboardThumbnail::TaskAction, this, &DashboardListModel::OnThumbnailTaskAction);
}

bool DashboardListModel::AddThumbnail(DashboardThumbnailBase* thumbnail, QSharedPointer<DashboardThumbnailBase>& out)
{
    const bool added = DashboardListModelBase::AddThumbnail(thumbnail, out);
    if (added)
        Connect(thumbnail, true);
    return added;
}

bool DashboardListModel::PrependThumbnail(DashboardThumbnailBase* thumbnail,
                                          QSharedPointer<DashboardThumbnailBase>& out)
{
    if (thumbnail == nullptr)
        return false;
    // The new shared pointer takes ownership, so the thumbnail must not already be held by another
    // one. No search for an entry with the same path is made here.
    out = QSharedPointer<DashboardThumbnailBase>(thumbnail);
    m_thumbnails.prepend(out);
    Connect(thumbnail, true);
    emit layoutChanged();
    return true;
}

// Paths are compared as exact, case-sensitive strings, so "C:/a.obj" does not find "c:/a.obj".
// When nothing matches, out is left untouched.
bool DashboardListModel::FindThumbnail(const QString& filePath, QSharedPointer<DashboardThumbnailBase>& out) const
{
    for (const QSharedPointer<DashboardThumbnailBase>& element : m_thumbnails) {
        const auto* local = qobject_cast<const DashboardThumbnail*>(element.data());
        if (local != nullptr && local->FilePath() == filePath) {
            out = element;
            return true;
        }
    }
    return false;
}

bool DashboardListModel::MoveThumbnailToFront(const QString& filePath)
{
    for (int row = 0; row < m_thumbnails.size(); ++row) {
        const auto* local = qobject_cast<const DashboardThumbnail*>(m_thumbnails.at(row).data());
        if (local == nullptr || local->FilePath() != filePath)
            continue;
        // Moving row 3 to the front shifts rows 0 to 2 down by one; the other entries keep their
        // order.
        m_thumbnails.move(row, 0);
        emit layoutChanged();
        return true;
    }
    return false;
}

void DashboardListModel::RemoveThumbnail(DashboardThumbnailBase* thumbnail)
{
    if (thumbnail == nullptr)
        return;
    for (int row = 0; row < m_thumbnails.size(); ++row) {
        // This copy keeps the element alive until the return: removeAt drops the list's own
        // reference, and the caller's raw pointer may be the same object.
        const QSharedPointer<DashboardThumbnailBase> element = m_thumbnails.at(row);
        // Matched by the thumbnails' own comparison, not by address; only the first equal entry is
        // removed.
        if (!element || !(*thumbnail == *element))
            continue;
        const auto* local = qobject_cast<const DashboardThumbnail*>(element.data());
        const QString path = local != nullptr ? local->FilePath() : QString();
        Connect(element.data(), false);
        beginRemoveRows(QModelIndex(), row, row);
        m_thumbnails.removeAt(row);
        endRemoveRows();
        // Sent after the row is gone, so listeners already see the shortened list. An entry that
        // is not a local thumbnail reports an empty path.
        emit ThumbnailRemoved(path);
        emit layoutChanged();
        return;
    }
}

void DashboardListModel::RemoveAll()
{
    // An element can outlive the list through a shared pointer held elsewhere; once disconnected,
    // it no longer sends its actions to this model.
    for (const QSharedPointer<DashboardThumbnailBase>& element : qAsConst(m_thumbnails))
        Connect(element.data(), false);
    DashboardListModelBase::RemoveAll();
}

bool DashboardListModel::ConfirmRemoval()
{
    using namespace Kvl::UiToolkit;
    const QList<SIconButton> buttons{{QString(), QString(Kvl::Resource::String::NO_BUTTON_TEXT)},
                                     {QString(), QString(Kvl::Resource::String::YES_BUTTON_TEXT)}};
    auto dialog = std::make_unique<Kvl::UiBase::TaskDialog>(
        View(), tr("Remove the model from the list. Continue?"), tr("The mesh file will NOT be deleted."),
        EDialogButtons_NoYes, EDialogIcon_Exclamation, buttons, 0, 0);
    (void)dialog->exec();
    const int result = dialog->dialogResult();
    return result != EDialogResult_Cancel && result != EDialogResult_No;
}

void DashboardListModel::OnThumbnailTaskAction(const QModelIndex& index, ELocalTaskAction action)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_thumbnails.size())
        return;
    if (action != ELocalTaskAction_Remove)
        return;
    // Held across the question: the list may be reloaded meanwhile.
    const QSharedPointer<DashboardThumbnailBase> element = m_thumbnails.at(index.row());
    if (qobject_cast<DashboardThumbnail*>(element.data()) == nullptr)
        return;
    if (!ConfirmRemoval())
        return;
    // Removal goes by element because the row number may have shifted while the question was open.
    // If the element has left the list by then, nothing matches and nothing is removed.
    RemoveThumbnail(element.data());
    emit layoutChanged();
}

DashboardListModel::FolderOpener DashboardListModel::SetFolderOpener(FolderOpener opener)
{
    // Returns the previous opener so that the caller can put it back later.
    return std::exchange(Opener(), std::move(opener));
}

// Null for an invalid index, a row past the end or an element of another type. The pointer is not
// owning and is good only while something holds the element.
DashboardThumbnail* DashboardListModel::LocalAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_thumbnails.size())
        return nullptr;
    return qobject_cast<DashboardThumbnail*>(m_thumbnails.at(index.row()).data());
}

void DashboardListModel::ShowError(const QString& text)
{
    Kvl::UiBase::TaskDialog::showErrorMessage(View(), text, Kvl::UiToolkit::EDialogButtons_Ok);
}

void DashboardListModel::OpenThumbnail(const QModelIndex& index)
{
    DashboardThumbnail* local = LocalAt(index);
    if (local == nullptr)
        return;
    // Looked up on disk at each call, not taken from the stored file state; a folder of that name
    // does not count as the file.
    if (QFileInfo(local->FilePath()).isFile()) {
        emit OpenFile(local->FilePath());
        return;
    }
    // Set before the question, so the entry stays marked as missing if the user keeps it.
    local->SetFileState(DashboardThumbnail::EFileState_Missing);
    emit layoutChanged();
    using namespace Kvl::UiToolkit;
    const QList<SIconButton> buttons{{QString(), tr("Keep")}, {QString(), tr("Remove")}};
    const int answer =
        Kvl::UiBase::TaskDialog::showWarningMessage(View(), tr("The file is not there any more."),
                                                    tr("%1\nRemove it from the list? The list entry is all that goes.")
                                                        .arg(QDir::toNativeSeparators(local->FilePath())),
                                                    EDialogButtons_NoYes, buttons);
    if (answer == EDialogResult_Yes)
        RemoveThumbnail(local);
}

bool DashboardListModel::ShowInFolder(const QModelIndex& index)
{
    const DashboardThumbnail* local = LocalAt(index);
    if (local == nullptr)
        return false;
    const QFileInfo file(local->FilePath());
    const QDir folder = file.absoluteDir();
    // Only the folder has to exist: it is opened even when the mesh file itself is gone.
    if (!folder.exists()) {
        ShowError(tr("The folder %1 is not there any more.").arg(QDir::toNativeSeparators(folder.absolutePath())));
        return false;
    }
    if (!OpenFolder(QUrl::fromLocalFile(folder.absolutePath()))) {
        ShowError(tr("The folder %1 could not be shown.").arg(QDir::toNativeSeparators(folder.absolutePath())));
        return false;
    }
    return true;
}

// Renames on disk first and updates the entry afterwards, so a failed rename leaves the entry with
// its old path.
bool DashboardListModel::RenameFile(const QModelIndex& index, const QString& newBaseName)
{
    DashboardThumbnail* local = LocalAt(index);
    if (local == nullptr)
        return false;
    const QString oldPath = local->FilePath();
    const QFileInfo file(oldPath);
    const QString name = newBaseName.trimmed();
    // Separators are refused because they would turn the rename into a move to another folder; "."
    // and ".." stand for folders themselves.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String("..")) {
        ShowError(tr("\"%1\" is not a file name.").arg(newBaseName));
        return false;
    }
    const QString suffix = file.suffix();
    // The old extension is added back: "house" for "scan.obj" gives "house.obj" in the same
    // folder.
    const QString newPath = file.absoluteDir().filePath(suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix);
    // An unchanged name counts as success. This has to come before the existence test, which would
    // find the file itself and refuse.
    if (QFileInfo(newPath).absoluteFilePath() == file.absoluteFilePath())
        return true;
    if (!file.isFile()) {
        ShowError(tr("The file %1 is not there any more.").arg(QDir::toNativeSeparators(oldPath)));
        return false;
    }
    if (QFileInfo::exists(newPath)) {
        ShowError(tr("A file named %1 is already there; nothing was renamed.").arg(QFileInfo(newPath).fileName()));
        return false;
    }
    QFile source(oldPath);
    if (!source.rename(newPath)) {
        ShowError(tr("The file could not be renamed: %1").arg(source.errorString()));
        return false;
    }
    // The entry gets its new path before the signal, so a listener can already find it under
    // newPath.
    local->SetFilePath(newPath);
    emit ThumbnailRenamed(oldPath, newPath);
    emit layoutChanged();
    return true;
}

void DashboardListModel::AskAndRenameFile(const QModelIndex& index)
{
    const DashboardThumbnail* local = LocalAt(index);
    if (local == nullptr)
        return;
    bool accepted = false;
    // Offers the name without its last extension, the part RenameFile adds back: "scan.v2.obj" is
    // offered as "scan.v2".
    const QString name = QInputDialog::getText(View(), tr("Rename"), tr("New name:"), QLineEdit::Normal,
                                               QFileInfo(local->FilePath()).completeBaseName(), &accepted);
    if (accepted)
        (void)RenameFile(index, name);
}

// The actions belong to parent; with a null parent the caller has to delete them. An index without
// a local thumbnail gives an empty list.
QList<QAction*> DashboardListModel::ContextActions(const QModelIndex& index, QObject* parent)
{
    QList<QAction*> actions;
    if (LocalAt(index) == nullptr)
        return actions;
    // A persistent index follows its row when earlier rows are removed while the menu is open, and
    // turns invalid when its own row goes; the index checks then make the action do nothing.
    const QPersistentModelIndex row(index);
    auto add = [&actions, parent](const QString& text, std::function<void()> run) {
        auto* action = new QAction(text, parent);
        // The connection ends with the action. The callbacks hold the model as a plain pointer, so
        // the model must outlive the actions.
        QObject::connect(action, &QAction::triggered, action, [run] { run(); });
        actions << action;
    };
    add(QString(Kvl::Resource::String::FILE_MENU_ITEM_OPEN_TEXT), [this, row] { OpenThumbnail(row); });
    add(tr("Show in Folder"), [this, row] { (void)ShowInFolder(row); });
    add(tr("Rename..."), [this, row] { AskAndRenameFile(row); });
    add(tr("Remove from List"), [this, row] { OnThumbnailTaskAction(row, ELocalTaskAction_Remove); });
    return actions;
}

} // namespace Kvl::AppDashboard
