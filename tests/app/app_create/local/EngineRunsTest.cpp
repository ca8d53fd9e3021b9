// The engine's runs side by side, headless: a model run, a texture
// reprojection and the program's close. Every run of the process stops on one
// flag, so no run starts beside another, and closing the program during a
// model run asks first. The engine is shell scripts this test writes beside
// itself (the run looks for the engine beside the program), each first step
// waiting until it is ended.

#include "../CreateTestSupport.h"

#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <app_create/jobs/MeshJobEndObserver.h>
#include <app_create/local/LocalCreationRun.h>
#include <app_create/local/PhotoProjectionFlyout.h>
#include <app_create/local/ProgressDialog.h>
#include <app_create/reconstruction/LocalReconstruct.h>
#include <app_create/reconstruction/LocalReconstructionTask.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <app_service/service/ShutdownProtocol.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/tasks/ITaskManager.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::AppCreate::Testing;

// Stands in for the main window: keeps the shutdown voters it is given.
class RecordingWindow : public Kvl::Services::ApplicationWindowProtocol {
public:
    void addShutdownProtocolDelegate(std::shared_ptr<Kvl::Services::ShutdownProtocol> voter) override
    {
        voters.push_back(std::move(voter));
    }
    void removeShutdownProtocolDelegate(std::shared_ptr<Kvl::Services::ShutdownProtocol> voter) override
    {
        // Removes every entry equal to the voter; one that was not added changes nothing. The
        // tests read an empty list as no run wanting to be asked.
        voters.erase(std::remove(voters.begin(), voters.end(), voter), voters.end());
    }
    // What closing the main window would hear: every voter must agree.
    bool MayClose() const
    {
        bool all = true;
        // The vote stands before "&& all", so each voter is asked even after another has refused.
        // Without voters the answer is yes.
        for (const auto& voter : voters)
            all = voter->canShutdown() && all;
        return all;
    }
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
    std::vector<std::shared_ptr<Kvl::Services::ShutdownProtocol>> voters;
    // The editor's requests, in order.
    QStringList calls;
};

// A small sheet that keeps one camera, for the reprojection to project through.
bool WritePackage(const QString& path)
{
    Mavix::IO::ModelData model;
    Mavix::IO::MatchAttributeStorage(model);
    auto& mesh = model.mesh;
    const auto a = mesh.add_vertex({0, 0, 0}), b = mesh.add_vertex({1, 0, 0}), c = mesh.add_vertex({1, 1, 0});
    mesh.add_face(a, b, c);
    // The camera has to fit the photos that SetUp writes: photo_0.jpg is the name of the first
    // one, and 64 by 48 is the size of all three.
    model.camerasPxi = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<PELX>\n<SHOT i=\"0\" ci=\"0\" w=\"64\" h=\"48\">\n<IPLN img=\"photo_0.jpg\"/>\n"
                       "<CFRM cf=\"1\" fovx=\"50\" ppx=\"0.5\" ppy=\"0.5\"/>\n</SHOT>\n</PELX>\n";
    return Mavix::IO::GetMeshIOService()->writePackage(model, path.toStdWString(), {}) == Mavix::IO::eMeshSaved;
}

// Every program of the model run and of the reprojection, as scripts that
// note their start in `marks` and then wait to be ended.
class ScriptedEngine {
public:
    // The scripts keep the .exe names the run looks for; the "#!/bin/sh" line that Write puts
    // first makes them run as shell scripts.
    explicit ScriptedEngine(const QString& marks)
    {
        const QDir program(QCoreApplication::applicationDirPath());
        program.mkpath(QStringLiteral("Reconstruction"));
        const QDir engine(program.filePath(QStringLiteral("Reconstruction")));
        for (const char* name : {"Z10A1.exe", "Z10A2.exe", "Z10A3.exe", "Z10A4.exe", "Z10A5.exe", "Z10A6.exe",
                                 "Z10A7.exe", "Z10A8.exe", "Z10A9.exe", "Z10B6.exe", "Z10B7.exe"})
            m_scripts.append(engine.filePath(QLatin1String(name)));
        // These two are written beside the test program itself, not in its Reconstruction folder.
        for (const char* name : {"Z10B1.exe", "qvmconverter.exe"})
            m_scripts.append(program.filePath(QLatin1String(name)));
        for (const QString& path : m_scripts) {
            // The mark is the file name up to its first dot: Z10A1.exe leaves a file "Z10A1",
            // which is the name the tests give to Started.
            const QString mark = QDir(marks).filePath(QFileInfo(path).baseName());
            // The mark comes before the sleep, so once it exists the program is at work and stays
            // so for up to a minute. That is the time a test has to look at the run and end it.
            Write(path, "touch '" + mark.toUtf8() + "'; sleep 60");
        }
    }
    // Gives one program of the engine another body.
    void Rewrite(const char* name, const QByteArray& body) const
    {
        // The name is compared with its extension, so "Z10A1.exe" matches and "Z10A1" would change
        // nothing.
        for (const QString& path : m_scripts)
            if (QFileInfo(path).fileName() == QLatin1String(name))
                Write(path, body);
    }
    // Gives every program the same body.
    void RewriteAll(const QByteArray& body) const
    {
        for (const QString& path : m_scripts)
            Write(path, body);
    }
    // The scripts lie beside the test program, not in a temporary folder, so they have to be
    // removed by hand or later tests would find them as an engine.
    ~ScriptedEngine()
    {
        for (const QString& path : m_scripts)
            QFile::remove(path);
    }

private:
    // Replaces the whole file, so the same call serves for the first body and for a rewrite. The
    // file is closed before it is made executable and run, because Linux refuses to execute a file
    // that is still open for writing.
    static void Write(const QString& path, const QByteArray& body)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QStringList m_scripts;
};

// Gives each test its own photos, project folder, marks and scripted engine. The application
// service and the cancel flag belong to the whole process, so SetUp and TearDown put those back by
// hand.
class EngineRunsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One flag stops every run of the process. Left set by a test that ended its run through
        // it, it would reach into the next test.
        LocalReconstruct::sCancel = false;
        ASSERT_TRUE(m_photos.isValid() && m_project.isValid() && m_marks.isValid() && m_models.isValid());
        for (int i = 0; i < 3; ++i) {
            QImage photo(64, 48, QImage::Format_RGB32);
            photo.fill(QColor(40 * i, 90, 160));
            const QString path = QDir(m_photos.path()).filePath(QStringLiteral("photo_%1.jpg").arg(i));
            ASSERT_TRUE(photo.save(path));
            m_order.local.photos.append(path);
        }
        m_order.name = QStringLiteral("vase");
        m_order.local.projectFolder = m_project.path();
        // The prepared package lies apart from the project folder, so a vase.qvm found in the
        // project folder can only have come from a run.
        m_package = QDir(m_models.path()).filePath(QStringLiteral("vase.qvm"));
        ASSERT_TRUE(WritePackage(m_package));
        Kvl::Services::ApplicationService::GetInstance().setDelegate(m_window, false);
    }
    void TearDown() override
    {
        // The application service outlives the fixture; without this, it would keep a window of a
        // finished test as its delegate.
        Kvl::Services::ApplicationService::GetInstance().setDelegate(
            std::shared_ptr<Kvl::Services::ApplicationWindowProtocol>(), false);
        LocalReconstruct::sCancel = false;
    }

    bool Started(const char* step) const { return QFileInfo::exists(QDir(m_marks.path()).filePath(step)); }

    // Starts the model run and waits until its first program works.
    void StartModelRun(LocalCreationRun& run)
    {
        // Connected before Start, so that even a run that ends at once is recorded. An empty
        // string in the list is a run that ended without a model.
        QObject::connect(&run, &LocalCreationRun::Finished, [this](const QString& package) { m_ends.append(package); });
        QString error;
        ASSERT_FALSE(run.Start(m_order, error).isNull()) << qPrintable(error);
        // The mark shows that the first program has started; it then sleeps, so the caller gets a
        // run that is reliably in its first step.
        ASSERT_TRUE(WaitFor([&] { return Started("Z10A1"); }));
    }

    // The local reconstructions the application's task manager runs.
    static int LocalTasks()
    {
        int count = 0;
        // The cast gives null for tasks of other kinds, so these add nothing to the count.
        for (const auto& task : Kvl::Services::ApplicationService::GetInstance().GetTaskManager().GetRunningTasks())
            count += qobject_cast<LocalReconstructionTask*>(task.data()) != nullptr ? 1 : 0;
        return count;
    }

    // A reprojection panel with sound fields for the package and the photos.
    std::unique_ptr<PhotoProjectionFlyout> Panel() const
    {
        auto panel = std::make_unique<PhotoProjectionFlyout>(nullptr);
        panel->findChild<QLineEdit*>(QStringLiteral("lineEdit_qvmfile"))->setText(m_package);
        panel->findChild<QLineEdit*>(QStringLiteral("lineEdit_texturepath"))->setText(m_photos.path());
        return panel;
    }

    // The folders stand before m_engine because members are initialised in this order and the
    // engine needs the path of m_marks. Destruction goes the other way: the scripts are removed
    // first, then the folders.
    QTemporaryDir m_photos, m_project, m_marks, m_models;
    ScriptedEngine m_engine{m_marks.path()};
    Kvl::Services::MeshCreationTask::CreationParameters m_order;
    QString m_package;
    QStringList m_ends;
    std::shared_ptr<RecordingWindow> m_window = std::make_shared<RecordingWindow>();
};

TEST_F(EngineRunsTest, ClosingTheProgramDuringAModelRunAsksWhetherToCancelIt)
{
    MessageRecorder recorder;
    LocalCreationRun run;
    EXPECT_TRUE(run.ConfirmClose()) << "no run, no question";
    EXPECT_TRUE(recorder.messages.isEmpty());
    StartModelRun(run);
    ASSERT_EQ(m_window->voters.size(), 1u) << "the run asks while it works";
    EXPECT_EQ(LocalTasks(), 1) << "the run is a task of the application's task manager";

    // The answer is set before the question comes up, since MayClose returns only once the voter
    // has its reply.
    recorder.answer = Kvl::UiToolkit::EDialogResult_No;
    EXPECT_FALSE(m_window->MayClose());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("Cancel mesh creation?"));
    EXPECT_EQ(recorder.messages.first().buttons, Kvl::UiToolkit::EDialogButtons_NoYes);
    // That nothing happens cannot be waited for, so the event loop gets 300 ms in which a wrongly
    // started cancel would show.
    Settle(300);
    EXPECT_TRUE(run.IsRunning()) << "No keeps the run and the program";
    EXPECT_FALSE(LocalReconstruct::sCancel.load());

    recorder.answer = Kvl::UiToolkit::EDialogResult_Yes;
    EXPECT_TRUE(m_window->MayClose());
    // The second question makes two messages in all. The count is checked again at the end, where
    // it must still be two: closing after the run asks nothing.
    EXPECT_EQ(recorder.messages.size(), 2);
    ASSERT_TRUE(WaitFor([&] { return !m_ends.isEmpty(); }));
    // The expected list holds one empty string and is not itself empty: the run must report its
    // end exactly once, with no package.
    EXPECT_EQ(m_ends, QStringList{QString()}) << "Yes cancels the run: it ends without a model";
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(LocalTasks(), 0);
    EXPECT_FALSE(Started("Z10A2"));
    EXPECT_TRUE(m_window->voters.empty()) << "an ended run asks nothing";
    EXPECT_TRUE(run.ConfirmClose());
    EXPECT_EQ(recorder.messages.size(), 2);
}

TEST_F(EngineRunsTest, AReprojectionIsRefusedWhileAModelIsBeingMadeAndLeavesTheRunAlone)
{
    MessageRecorder recorder;
    LocalCreationRun run;
    StartModelRun(run);
    {
        // The panel lives only in this block, so it is already destroyed when the run is checked
        // below. Neither its refusal, its cancel nor its destruction may touch the model run.
        const std::unique_ptr<PhotoProjectionFlyout> panel = Panel();
        panel->findChild<QPushButton*>(QStringLiteral("reproject_button"))->click();
        EXPECT_FALSE(panel->IsRunning());
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages.first().title, QStringLiteral("Texture reprojection failed!"));
        EXPECT_FALSE(recorder.messages.first().text.isEmpty());
        // The panel's cancel, with nothing of its own running, stops nothing.
        emit panel->Progress()->CancelStitching();
    }
    Settle(300);
    EXPECT_TRUE(run.IsRunning());
    EXPECT_FALSE(LocalReconstruct::sCancel.load());
    EXPECT_FALSE(Started("Z10A2")) << "the reprojection's first program never ran";
    // Ends the run through the shared flag, without a question. The wait keeps the run and the
    // recorder alive until the end has been reported.
    LocalReconstruct::sCancel = true;
    ASSERT_TRUE(WaitFor([&] { return !m_ends.isEmpty(); }));
}

TEST_F(EngineRunsTest, AModelRunIsRefusedWhileTexturesAreReprojected)
{
    MessageRecorder recorder;
    const std::unique_ptr<PhotoProjectionFlyout> panel = Panel();
    panel->findChild<QPushButton*>(QStringLiteral("reproject_button"))->click();
    ASSERT_TRUE(panel->IsRunning());
    // Waits for either outcome, so a reprojection that fails early is noticed at once and not only
    // when the time runs out. The next check then prints its message as the reason.
    ASSERT_TRUE(WaitFor([&] { return Started("Z10A2") || !panel->IsRunning(); }));
    ASSERT_TRUE(panel->IsRunning()) << (recorder.messages.isEmpty() ? std::string()
                                                                    : recorder.messages.first().text.toStdString());
    LocalCreationRun run;
    QString error;
    // A null result is the refusal, and the reason comes back in the error text. The refused run
    // must leave no voter behind, or closing the window would ask about a run that does not exist.
    EXPECT_TRUE(run.Start(m_order, error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(run.IsRunning());
    EXPECT_TRUE(m_window->voters.empty());
    EXPECT_TRUE(panel->IsRunning()) << "the refused start cleared no cancel and stopped nothing";
    EXPECT_FALSE(Started("Z10A1"));
    // This time the panel has a reprojection of its own, so the same signal that did nothing in
    // the test before must stop it.
    emit panel->Progress()->CancelStitching();
    ASSERT_TRUE(WaitFor([&] { return !panel->IsRunning(); }));
}

// The task on its own: a program that fails ends the task failed, with the
// reason and without a package; a cancel ends it without either.
TEST_F(EngineRunsTest, TheRunAsATaskEndsFailedWithItsReasonOrCancelledWithout)
{
    // The first program now fails at once and writes no mark. The wait for "Z10A1" in the second
    // half can therefore only be met by the second task.
    m_engine.Rewrite("Z10A1.exe", "exit 3");
    Kvl::Services::ITaskManager& tasks = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    {
        auto task = QSharedPointer<LocalReconstructionTask>::create(m_order);
        EXPECT_EQ(task->GetSceneData(), nullptr);
        const QFuture<QVariant> future = tasks.RunTask(task);
        // Waits for the finished future and also for the manager to drop the task, because the
        // second half expects to count exactly one local task.
        ASSERT_TRUE(WaitFor([&] { return future.isFinished() && LocalTasks() == 0; }));
        EXPECT_TRUE(task->Failed());
        EXPECT_TRUE(task->Package().isEmpty());
        EXPECT_TRUE(task->FailureReason().contains(QStringLiteral("Z10A1"))) << qPrintable(task->FailureReason());
    }
    // Brings back the body the engine was built with: leave the mark, then sleep, so there is a
    // working program to cancel.
    m_engine.Rewrite("Z10A1.exe", "touch '" + QDir(m_marks.path()).filePath("Z10A1").toUtf8() + "'; sleep 60");
    {
        auto task = QSharedPointer<LocalReconstructionTask>::create(m_order);
        const QFuture<QVariant> future = tasks.RunTask(task);
        ASSERT_TRUE(WaitFor([&] { return Started("Z10A1"); }));
        EXPECT_EQ(LocalTasks(), 1);
        task->Cancel();
        ASSERT_TRUE(WaitFor([&] { return future.isFinished() && LocalTasks() == 0; }));
        EXPECT_FALSE(task->Failed());
        EXPECT_TRUE(task->Package().isEmpty());
        EXPECT_TRUE(task->FailureReason().isEmpty()) << qPrintable(task->FailureReason());
    }
    // Holds for both halves: neither the failure nor the cancel may let the second program start.
    EXPECT_FALSE(Started("Z10A2"));
}

// A run that makes its model: its progress dialog has gone before the one end
// says the model, with its path, and then shows the editor and opens it, once;
// the run asks nothing at the close any more.
TEST_F(EngineRunsTest, AMadeModelIsSaidThenOpenedOnceAtTheOneEndAfterItsDialogHasGone)
{
    // Every program leaves the package the last one would write in the run's
    // working folder.
    const QString caches = QDir(m_project.path()).filePath(QStringLiteral("vase_caches"));
    // The star stands outside the single quotes, so the shell expands it and any folder whose name
    // begins with "vase_caches" gets the package as vase.qvm. Each program overwrites the copy of
    // the one before, so it does not matter which of them is the last.
    m_engine.RewriteAll("for d in '" + caches.toUtf8() + "'*; do cp '" + m_package.toUtf8()
                        + "' \"$d/vase.qvm\"; done");
    LocalCreationRun run;
    // Listens to the application's own task manager, since that is where the run puts its task.
    MeshJobEndObserver end(Kvl::Services::ApplicationService::GetInstance().GetTaskManager());
    QList<CreateMessage> notes;
    // Replaces the usual recorder because the moment of the note matters: it looks whether the
    // dialog is still visible when the message comes. The note goes into the window's own list, so
    // one comparison covers the order of note, editor and opening.
    const MessageShower previous = SetMessageShower([&](QWidget*, const CreateMessage& message) {
        notes.append(message);
        const bool dialogShown = run.Dialog() != nullptr && run.Dialog()->isVisible();
        m_window->calls.append(dialogShown ? QStringLiteral("note over the dialog") : QStringLiteral("note"));
        return int(Kvl::UiToolkit::EDialogResult_Ok);
    });
    QObject::connect(&run, &LocalCreationRun::Finished, [this](const QString& package) { m_ends.append(package); });
    QString error;
    ASSERT_FALSE(run.Start(m_order, error).isNull()) << qPrintable(error);
    ASSERT_TRUE(WaitFor([&] { return !m_ends.isEmpty() && !m_window->calls.isEmpty(); }));
    // The wait is over as soon as the run has ended and the first call has come. The extra 100 ms
    // let the remaining calls arrive, and also a second opening, which would make the comparison
    // fail.
    Settle(100);
    (void)SetMessageShower(previous);

    // The run's result is expected under the order's name in the project folder: "vase" gives
    // vase.qvm.
    const QString made = QDir(m_project.path()).filePath(QStringLiteral("vase.qvm"));
    ASSERT_EQ(m_ends, QStringList{made}) << (notes.isEmpty() ? std::string() : notes.first().title.toStdString());
    EXPECT_EQ(m_window->calls,
              (QStringList{QStringLiteral("note"), QStringLiteral("editor"), QStringLiteral("open ") + made}));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().kind, EMessageKind::eInformation);
    EXPECT_EQ(notes.first().title, QStringLiteral("Model is successfully generated!"));
    // Only the beginning is compared, so the note may say more after the path. The path is
    // expected with the separators of the platform.
    EXPECT_TRUE(notes.first().text.startsWith(QDir::toNativeSeparators(made))) << notes.first().text.toStdString();
    bool recent = false;
    for (const auto& file : Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetRecentFiles())
        recent = recent || QFileInfo(file.path) == QFileInfo(made);
    EXPECT_TRUE(recent);
    // The recent files belong to the application service and would otherwise keep a path into a
    // temporary folder that is about to go.
    Kvl::Services::ApplicationService::GetInstance().GetConfigManager().RemoveRecentFile(made);
    EXPECT_EQ(LocalTasks(), 0);
    EXPECT_TRUE(m_window->voters.empty());
}

} // namespace
