// The one end of the mesh jobs: a finished task that made a mesh has its note
// said, then the mesh enters the recent files, the editor is shown and the
// mesh opened, in that order; any other end opens nothing.

#include "../CreateTestSupport.h"

#include <app_create/jobs/MeshJobEndObserver.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/jobs/IMeshResult.h>
#include <app_service/service/tasks/ITask.h>
#include <app_service/service/tasks/TaskManager.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::AppCreate::Testing;

// The window's side: what it was asked, in order.
class RecordingWindow : public Kvl::Services::ApplicationWindowProtocol {
public:
    // Both overrides append to the same list, so one comparison with the expected list checks
    // which requests came, how often and in what order.
    bool showEditorView() override
    {
        calls.append(QStringLiteral("editor"));
        return true;
    }
    bool openFile(const QString& path) override
    {
        calls.append(QStringLiteral("open ") + path);
        return true;
    }
    QStringList calls;
};

// A task that is handed over as already ended: both futures are default constructed and nothing
// here runs it. It does not implement IMeshResult, so it stands for the jobs that have no mesh to
// offer.
class EndedTask : public Kvl::Services::ITask {
public:
    QFuture<QVariant> GetFuture() const override { return QFuture<QVariant>(); }
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override { return nullptr; }

protected:
    QFuture<QVariant> Run() override { return QFuture<QVariant>(); }
};

// Adds the mesh result to the ended task with fixed answers. An empty mesh path stands for a job
// that made none, an empty title for a mesh without a note.
class EndedMeshTask : public EndedTask, public Kvl::Services::IMeshResult {
public:
    EndedMeshTask(QString mesh, QString title, QString text)
        : m_mesh(std::move(mesh)), m_title(std::move(title)), m_text(std::move(text))
    {}
    QString MeshPath() const override { return m_mesh; }
    QString MeshNoteTitle() const override { return m_title; }
    QString MeshNoteText() const override { return m_text; }

private:
    QString m_mesh, m_title, m_text;
};

// Compares as QFileInfo rather than as text, so a stored path that is spelled differently but
// names the same file still counts.
bool InRecentFiles(const QString& path)
{
    for (const auto& file : Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetRecentFiles())
        if (QFileInfo(file.path) == QFileInfo(path))
            return true;
    return false;
}

TEST(MeshJobEndObserverTest, AFinishedJobsMeshIsSaidThenOpenedOnceAndNoOtherEndOpensAnything)
{
    auto window = std::make_shared<RecordingWindow>();
    auto& services = Kvl::Services::ApplicationService::GetInstance();
    services.setDelegate(window, false);
    Kvl::Services::TaskManager tasks;
    // Declared after the task manager it listens to, so it is destroyed before it.
    MeshJobEndObserver end(tasks);
    MessageRecorder recorder;

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString mesh = WriteTextFile(QDir(folder.path()), QStringLiteral("owl.qvm"), "x");
    struct Case {
        const char* what;
        QSharedPointer<Kvl::Services::ITask> task;
        QStringList calls;
        QStringList titles;
    };
    // The third row has a text but no title and expects no message: the title alone decides
    // whether a note is said. The mesh is opened all the same.
    const Case cases[] = {
        {"a task of no mesh", QSharedPointer<EndedTask>::create(), {}, {}},
        {"a mesh job that made none",
         QSharedPointer<EndedMeshTask>::create(QString(), QStringLiteral("t"), QString()),
         {},
         {}},
        {"a mesh without a note",
         QSharedPointer<EndedMeshTask>::create(mesh, QString(), QStringLiteral("unsaid")),
         {QStringLiteral("editor"), QStringLiteral("open ") + mesh},
         {}},
        {"a mesh with its note",
         QSharedPointer<EndedMeshTask>::create(mesh, QStringLiteral("Model is successfully generated!"), mesh),
         {QStringLiteral("editor"), QStringLiteral("open ") + mesh},
         {QStringLiteral("Model is successfully generated!")}},
    };
    for (const Case& c : cases) {
        window->calls.clear();
        recorder.messages.clear();
        // Each case starts with the mesh absent from the recent files. Otherwise the entry from
        // the third case would still be there in the fourth, and the check below would pass even
        // if the observer added nothing.
        services.GetConfigManager().RemoveRecentFile(mesh);
        // The signal is emitted by hand instead of running a task. The checks follow without any
        // wait, so the observer has to do all its work before emit returns.
        emit tasks.TaskFinished(c.task);
        EXPECT_EQ(window->calls, c.calls) << c.what;
        QStringList titles;
        for (const CreateMessage& message : recorder.messages)
            titles.append(message.title);
        EXPECT_EQ(titles, c.titles) << c.what;
        if (!c.titles.isEmpty()) {
            EXPECT_EQ(recorder.messages.first().kind, EMessageKind::eInformation) << c.what;
            EXPECT_EQ(recorder.messages.first().text, mesh) << c.what;
        }
        // The mesh must be a recent file exactly in the cases that open it.
        EXPECT_EQ(InRecentFiles(mesh), !c.calls.isEmpty()) << c.what;
    }
    // The application service outlives this test, so the entry for a file in a temporary folder
    // and the window are both taken back.
    services.GetConfigManager().RemoveRecentFile(mesh);
    services.setDelegate(std::shared_ptr<Kvl::Services::ApplicationWindowProtocol>(), false);
}

} // namespace
