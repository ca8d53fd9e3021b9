#pragma once

#include "kvl_app_service_export.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWeakPointer>

#include <memory>

namespace Kvl::Data {
class ISceneData;
}

namespace Kvl::Services {

class ITaskPrivate;
class SequentialTaskGroup;
class TaskManager;

// Base of every long-running job (uploads, cloud mesh creation, downloads).
// The task owns a future of QVariant results; its work runs on Qt's global
// thread pool and reports progress, an error code and failure through the
// protected setters.
//
// Threads: values are stored at once under the task's lock, so a getter on
// any thread reads the latest; the change signals are always emitted on the
// thread the task lives in (queued there when a setter runs elsewhere), so
// receivers of that thread never see a change from a foreign thread.
//
// Failure: SetFailed is final, and a failed task never reports the error code
// ETaskErrorCode_NoError; a failure without a code of its own reads as
// ETaskErrorCode_Unknown.
class KVL_APP_SERVICE_EXPORT ITask : public QObject {
    Q_OBJECT

public:
    enum ETaskErrorCode : qint32 {
        ETaskErrorCode_NoError = 0,
        ETaskErrorCode_Canceled = 256,
        ETaskErrorCode_ContentAccessDenied = 257,
        ETaskErrorCode_ContentNotFound = 258,
        ETaskErrorCode_AuthenticationRequired = 259,
        ETaskErrorCode_ConnectionLost = 260,
        ETaskErrorCode_RetryLimitExceeded = 261,
        ETaskErrorCode_Unknown = 262
    };
    Q_ENUM(ETaskErrorCode)

    // A progress text is a sentence, or fields joined by ";;" whose first is
    // the sentence; a file list field joins entries by "|", each entry being
    // the path, "," and the file's percent.
    static const QString PROGRESS_STRING_SEPARATOR;
    static const QString PROGRESS_FILEPATH_PROGRESS_SEPARATOR;
    static const QString PROGRESS_FILEENTRY_SEPARATOR;

    ITask();
    ~ITask() override;

    // Valid before Run (a future that has not started); a new future on the
    // same job each call.
    virtual QFuture<QVariant> GetFuture() const = 0;
    // Empty for a task that belongs to no scene.
    virtual const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const = 0;

    virtual QWeakPointer<SequentialTaskGroup> GetGroup() const;
    virtual bool Failed() const;
    virtual int ProgressValue() const;
    // A copy of the text as it stood under the lock.
    virtual QString ProgressText() const;
    virtual bool IsPaused() const;
    virtual void Pause();
    virtual void Resume();
    virtual ETaskErrorCode ErrorCode() const;

    // The sentence of a progress text: everything before the first ";;".
    static QString ToDescription(const QString& progressText);

signals:
    void ProgressTextChanged(const QString& text);
    void ErrorCodeChanged(int code);
    void ProgressValueChanged(int value);

protected:
    // Adopts d, which must come from new; the task deletes it.
    explicit ITask(ITaskPrivate& d);

    // Starts the work and returns the future; called once, by the task manager.
    virtual QFuture<QVariant> Run() = 0;
    virtual void SetGroup(QWeakPointer<SequentialTaskGroup> group);
    virtual void SetFailed();
    virtual void SetProgressTextAndValue(const QString& text, int value);
    virtual void SetProgressText(const QString& text);
    virtual void SetErrorCode(ETaskErrorCode code);
    // For an error number a web service returned, outside the enumeration.
    void SetErrorNumber(qint32 number);
    virtual void SetProgressValue(int value);
    // The task manager that started this task, null before it ran or once the
    // manager is gone. Only on the manager's thread.
    TaskManager* RunningManager() const;

    ITaskPrivate* d_func() const { return d_ptr; }

private:
    friend class SequentialTaskGroup;
    friend class TaskManager;

    // Runs emission on the task's thread: directly there, queued otherwise.
    template<typename Emit>
    void Announce(Emit emitSignal);

    ITaskPrivate* const d_ptr;
};

} // namespace Kvl::Services
