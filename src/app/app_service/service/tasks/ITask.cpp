/*
 * Keeps a task's progress, error code and failure flag in one private object that several threads
 * can share. The setters for these values store under the write lock, let it go and only then
 * announce the change, so a slot called directly can use the getters, which take the same lock,
 * without a deadlock. Pausing does nothing unless a subclass overrides it.
 */
#include "ITask.h"

#include "ITaskPrivate.h"
#include "TaskManager.h"

#include <QMetaObject>
#include <QPointer>
#include <QReadLocker>
#include <QThread>
#include <QWriteLocker>

namespace Kvl::Services {

const QString ITask::PROGRESS_STRING_SEPARATOR = QStringLiteral(";;");
const QString ITask::PROGRESS_FILEPATH_PROGRESS_SEPARATOR = QStringLiteral(",");
const QString ITask::PROGRESS_FILEENTRY_SEPARATOR = QStringLiteral("|");

ITask::ITask() : ITask(*new ITaskPrivate) {}

ITask::ITask(ITaskPrivate& d) : QObject(nullptr), d_ptr(&d) {}

ITask::~ITask()
{
    delete d_ptr;
}

template<typename Emit>
void ITask::Announce(Emit emitSignal)
{
    // A direct emission runs directly connected slots before the setter returns; a queued one
    // carries the value captured at the call, which a later set may already have replaced in the
    // getters.
    if (QThread::currentThread() == thread()) {
        emitSignal();
        return;
    }
    // The context object drops the call when the task is gone before it runs.
    QMetaObject::invokeMethod(this, emitSignal, Qt::QueuedConnection);
}

TaskManager* ITask::RunningManager() const
{
    return d_ptr->manager.data();
}

QWeakPointer<SequentialTaskGroup> ITask::GetGroup() const
{
    return d_ptr->group;
}

bool ITask::Failed() const
{
    QReadLocker locker(&d_ptr->lock);
    return d_ptr->failed;
}

int ITask::ProgressValue() const
{
    QReadLocker locker(&d_ptr->lock);
    return d_ptr->progressValue;
}

QString ITask::ProgressText() const
{
    QReadLocker locker(&d_ptr->lock);
    return d_ptr->progressText;
}

bool ITask::IsPaused() const
{
    return false;
}

void ITask::Pause() {}

void ITask::Resume() {}

ITask::ETaskErrorCode ITask::ErrorCode() const
{
    QReadLocker locker(&d_ptr->lock);
    // The stored number may lie outside the enumeration; the enum's fixed qint32 base lets the
    // cast keep it unchanged.
    return static_cast<ETaskErrorCode>(d_ptr->errorCode);
}

QString ITask::ToDescription(const QString& progressText)
{
    // "Uploading;;a.jpg,40" gives "Uploading"; keeping empty parts makes ";;a.jpg,40" give an
    // empty sentence rather than the file entry.
    const QStringList parts = progressText.split(PROGRESS_STRING_SEPARATOR, Qt::KeepEmptyParts, Qt::CaseSensitive);
    return parts.isEmpty() ? QString() : parts.first();
}

void ITask::SetGroup(QWeakPointer<SequentialTaskGroup> group)
{
    if (d_ptr->group != group)
        d_ptr->group = group;
}

void ITask::SetFailed()
{
    bool announce = false;
    {
        QWriteLocker locker(&d_ptr->lock);
        d_ptr->failed = true;
        // A code set earlier stays, such as 256 for a cancelled run, and nothing is emitted then;
        // only 0 becomes 262.
        if (d_ptr->errorCode == ETaskErrorCode_NoError) {
            d_ptr->errorCode = ETaskErrorCode_Unknown;
            announce = true;
        }
    }
    if (announce)
        Announce([this] { emit ErrorCodeChanged(ETaskErrorCode_Unknown); });
}

void ITask::SetProgressTextAndValue(const QString& text, int value)
{
    SetProgressText(text);
    SetProgressValue(value);
}

void ITask::SetProgressText(const QString& text)
{
    {
        QWriteLocker locker(&d_ptr->lock);
        d_ptr->progressText = text;
    }
    Announce([this, text] { emit ProgressTextChanged(text); });
}

void ITask::SetErrorCode(ETaskErrorCode code)
{
    SetErrorNumber(code);
}

void ITask::SetErrorNumber(qint32 number)
{
    qint32 stored = number;
    {
        QWriteLocker locker(&d_ptr->lock);
        // A failed task must never read as one without error.
        if (d_ptr->failed && stored == ETaskErrorCode_NoError)
            stored = ETaskErrorCode_Unknown;
        d_ptr->errorCode = stored;
    }
    // Emits the stored number, so 0 set on a failed task is announced as 262.
    Announce([this, stored] { emit ErrorCodeChanged(stored); });
}

void ITask::SetProgressValue(int value)
{
    {
        QWriteLocker locker(&d_ptr->lock);
        d_ptr->progressValue = value;
    }
    Announce([this, value] { emit ProgressValueChanged(value); });
}

} // namespace Kvl::Services
