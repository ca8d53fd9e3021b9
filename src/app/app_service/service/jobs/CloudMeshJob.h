#pragma once

// Private to the cloud mesh tasks: the body they share, from the job's
// inputs in the cloud to the mesh file in the mesh folder.

#include "IMeshJobJournal.h"
#include "MeshCreationTask.h"
#include "MeshJobState.h"

#include <app_service/service/cloud/ICloudFileStore.h>
#include <app_service/service/cloud/IPhotoSceneService.h>
#include <app_service/service/scenedata/CachedSceneData.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/AutoRetryTask.h>
#include <app_service/service/tasks/TaskJob.h>

#include <QDeadlineTimer>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QPair>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>

class QStateMachine;

namespace Kvl::Services {

namespace MeshJobStates {
class InitialState;
}

// Logs one failure of a cloud mesh job.
void LogMeshJobFailure(const QString& text);

// The job's body and what it confirmed so far. The body works on its own
// copy of the creation parameters; confirmed values reach the live ones on
// the task's thread.
class CloudMeshJob {
public:
    // How a step of the job ended.
    enum class Step { Done, Failed, Stopped };

    CloudMeshJob(MeshCreationTask& task, std::shared_ptr<IPhotoSceneService> service,
                 std::shared_ptr<ICloudFileStore> store, std::shared_ptr<IMeshJobJournal> journal)
        : task(task), service(std::move(service)), store(std::move(store)), journal(std::move(journal)),
          job([this](TaskJob&) { Body(); })
    {
        pause = [this](int ms) { return PauseInSlices(ms); };
    }

    MeshCreationTask& task;
    std::shared_ptr<IPhotoSceneService> service;
    std::shared_ptr<ICloudFileStore> store;
    std::shared_ptr<IMeshJobJournal> journal;
    MeshCreationTask::Limits limits;
    MeshCreationTask::PauseFunction pause;

    mutable QReadWriteLock sceneDataLock;
    std::shared_ptr<Kvl::Data::ISceneData> sceneData;

    // The body's working state.
    MeshCreationTask::CreationParameters parameters;
    QString sceneId;
    QString taskIndependentId;
    int resultCode = 0;
    bool interrupted = false;
    bool haveInputs = false;
    // Scenes made again after the service's error 7.
    int restarts = 0;
    // How the last step the states ran ended.
    Step outcome = Step::Done;
    // Where the job stands; shared with the job's other tasks.
    std::shared_ptr<MeshJobState> jobState = std::make_shared<MeshJobState>();

    // Last: destroyed first, so its run ends before the members above go.
    mutable TaskJob job;

    bool ShouldStop() const { return job.isCanceled() || AutoRetryTask::ApplicationQuitting(); }

    bool PauseInSlices(int ms)
    {
        const QDeadlineTimer deadline(qMax(0, ms));
        while (!deadline.hasExpired()) {
            if (ShouldStop())
                return false;
            QThread::msleep(static_cast<unsigned long>(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime()))));
        }
        return !ShouldStop();
    }

    // A wait that ended early means a cancel or the quit.
    Step Wait(int ms)
    {
        if (!pause(ms) || ShouldStop())
            return Step::Stopped;
        return Step::Done;
    }

    void ReportProgress(int value, const QString& text)
    {
        task.SetProgressTextAndValue(text, value);
        job.setProgressValueAndText(value, text);
    }

    void ReportProgressValue(int value)
    {
        task.SetProgressValue(value);
        job.setProgressValue(value);
    }

    // Ends the job failed: the code, the sentence the user sees, the result.
    Step Fail(int code, const QString& sentence)
    {
        resultCode = code == 0 ? int(ITask::ETaskErrorCode_Unknown) : code;
        task.SetErrorNumber(resultCode);
        task.SetFailed();
        task.SetProgressText(sentence);
        job.setProgressValueAndText(job.progressValue(), sentence);
        return Step::Failed;
    }

    // Keeps what the cloud confirmed before the job goes on, then hands it to
    // the live parameters and scene on the task's thread.
    void Confirm(int status, int progress)
    {
        if (journal && !journal->Record(sceneId, parameters, status, progress))
            LogMeshJobFailure(
                QStringLiteral("the job's step could not be kept; a restart resumes from an earlier one"));
        std::shared_ptr<Kvl::Data::ISceneData> scene;
        {
            QReadLocker locker(&sceneDataLock);
            scene = sceneData;
        }
        QMetaObject::invokeMethod(
            &task,
            [scene, confirmed = parameters, id = sceneId] {
                if (!scene)
                    return;
                if (const auto live = scene->GetCreationParams()) {
                    live->meshFolderId = confirmed.meshFolderId;
                    live->placeholderFileId = confirmed.placeholderFileId;
                    live->pendingSceneId = confirmed.pendingSceneId;
                    live->meshFileId = confirmed.meshFileId;
                    live->meshFileSize = confirmed.meshFileSize;
                }
                if (auto* cached = dynamic_cast<CachedSceneData*>(scene.get()))
                    cached->SetId(id);
            },
            Qt::QueuedConnection);
    }

    virtual ~CloudMeshJob();

    // What the kind of job adds: its inputs gathered from the scene (false
    // when there are none in the cloud), whether the output location is a
    // placeholder in the mesh folder, its steps as the states of `machine`
    // (the initial state returned), and the scene made and started on the
    // service.
    virtual bool GatherInputs(Kvl::Data::ISceneData& scene) = 0;
    virtual QString NoInputsText() const = 0;
    virtual bool UsesPlaceholder() const = 0;
    virtual MeshJobStates::InitialState* BuildStates(QStateMachine& machine) = 0;
    virtual QString CreateScene() = 0;
    virtual QString StartProcessing(const QString& createdSceneId) = 0;

    void Body();
    // The steps on the service, as the states of one machine.
    Step RunStates();
    // Before the first request of a road to a processing scene (the first
    // one, or the one after error 7): the inputs are there and the mesh has
    // its place.
    Step OpenSceneRoad();
    Step Prepare(bool haveInputs);
    Step PreparePlaceholder();
    // Every request to make or start a scene begins here: false when the
    // session cannot sign in.
    bool BeginRequest();
    // The scene made: a pending scene of an earlier try deleted first, the
    // new one pending until its processing is confirmed.
    bool MakeScene();
    // A request's answer checked: false, with the service's code and the
    // failure logged, when it failed.
    bool Answered(bool ok, const QString& failure);
    bool StartSceneProcessing();
    // After a failed request: Done when the road is to be tried again (after
    // the pause), Failed when its tries are used up.
    Step AfterFailedRequest();
    Step PollProgress(bool& restart);
    // After error 7: the failed scene goes at the next attempt, unless the
    // restarts are used up.
    Step PrepareRestart();
    Step WaitForMesh();
    // Whether the task manager still runs a task for the job's scene, asked
    // on the task's thread; the answer comes before a later poll.
    void AskWhetherSceneIsRun();
    // The name under which the finished mesh is looked for in the mesh folder.
    QString MeshFileName() const;
    void Finish(Step step);

    // The job's states in the order they were entered.
    void RecordStep(const QString& name);
    QStringList StepsPassed() const;

private:
    // Failed tries of the current road to a processing scene.
    int sceneTries = 0;
    mutable QMutex stepsLock;
    QStringList steps;
    struct SceneListing {
        // The manager was seen running a task for the scene, then not.
        std::atomic<bool> seen{false};
        std::atomic<bool> gone{false};
    };
    std::shared_ptr<SceneListing> sceneListing = std::make_shared<SceneListing>();
};

// The photo job: the selected photos that are in the cloud, given to a
// photo scene whose output location is the placeholder.
class PhotoMeshJob : public CloudMeshJob {
public:
    using CloudMeshJob::CloudMeshJob;

    bool GatherInputs(Kvl::Data::ISceneData& scene) override;
    QString NoInputsText() const override;
    bool UsesPlaceholder() const override { return true; }
    MeshJobStates::InitialState* BuildStates(QStateMachine& machine) override;
    QString CreateScene() override;
    QString StartProcessing(const QString& createdSceneId) override;
    bool AddPhotos();

private:
    QList<QPair<QString, QString>> photos;
};

// The scan job: every scan, then the scan project, given to a scan scene
// whose output location is the first scan.
class ScanMeshJob : public CloudMeshJob {
public:
    using CloudMeshJob::CloudMeshJob;

    bool GatherInputs(Kvl::Data::ISceneData& scene) override;
    QString NoInputsText() const override;
    bool UsesPlaceholder() const override { return false; }
    MeshJobStates::InitialState* BuildStates(QStateMachine& machine) override;
    QString CreateScene() override;
    QString StartProcessing(const QString& createdSceneId) override;
    bool AddScans();
    bool AddProject();

private:
    QList<QPair<QString, QString>> scans;
    QPair<QString, QString> project;
};

} // namespace Kvl::Services
