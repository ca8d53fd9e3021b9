/*
 * Takes a finished task that has a mesh path through its note, the recent files, the editor view
 * and the opening of the file, in that order.
 */
#include "MeshJobEndObserver.h"

#include <app_create/pages/CreateMessages.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/jobs/IMeshResult.h>
#include <app_service/service/tasks/ITask.h>
#include <app_service/service/tasks/ITaskManager.h>

#include <QApplication>

namespace Kvl::AppCreate {

MeshJobEndObserver::MeshJobEndObserver(Kvl::Services::ITaskManager& tasks, QObject* parent) : QObject(parent)
{
    connect(&tasks, &Kvl::Services::ITaskManager::TaskFinished, this, &MeshJobEndObserver::OnTaskFinished);
}

MeshJobEndObserver::~MeshJobEndObserver() = default;

void MeshJobEndObserver::OnTaskFinished(QSharedPointer<Kvl::Services::ITask> task)
{
    // Null for a task that is no IMeshResult; mesh is then empty, so result can be used without a
    // test after the return below. The task pointer is held by value, which keeps result valid
    // while the note is shown.
    const auto* result = dynamic_cast<const Kvl::Services::IMeshResult*>(task.data());
    const QString mesh = result != nullptr ? result->MeshPath() : QString();
    if (mesh.isEmpty())
        return;
    const QString title = result->MeshNoteTitle();
    // Without a title no note appears, even if there is a text, but the mesh is still opened.
    if (!title.isEmpty()) {
        CreateMessage note;
        note.kind = EMessageKind::eInformation;
        note.title = title;
        note.text = result->MeshNoteText();
        (void)ShowCreateMessage(QApplication::activeWindow(), note);
    }
    auto& services = Kvl::Services::ApplicationService::GetInstance();
    services.GetConfigManager().AddRecentFile(mesh, false);
    (void)services.ShowEditorView();
    (void)services.openFile(mesh);
}

} // namespace Kvl::AppCreate
