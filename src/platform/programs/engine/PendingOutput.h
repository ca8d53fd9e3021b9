#pragma once

#include <QString>

namespace Kvl::Engine {

// Removes registered partial outputs and ends the process at SIGTERM (and
// SIGINT), so that a stopped step leaves nothing half-written behind.
void InstallStopHandler();
// The child process a step waits on, ended with the step at SIGTERM; 0 for none.
void SetStopChild(long pid);

// An output written in a partial folder beside the target and renamed over the
// target by Commit. Until then, the partial folder is removed when this object
// ends or when the process is stopped by a signal.
class PendingOutput {
public:
    explicit PendingOutput(const QString& target);
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // The target's file name in the partial folder, so that writers choosing a
    // format by suffix work.
    const QString& TemporaryPath() const { return m_temporary; }
    const QString& Target() const { return m_target; }
    // False with a reason when the rename fails; the partial folder goes either way.
    bool Commit(QString& error);

private:
    void Discard();

    static constexpr int kDone = -2; // committed or discarded
    QString m_target;
    QString m_folder;
    QString m_temporary;
    int m_slot = -1; // in the signal handler's list; -1 when that was full
    bool m_missingFolder = false;
};

// A scratch folder of its own in the system's temporary folder, removed with
// everything in it when this object ends or the process is stopped.
class ScratchFolder {
public:
    explicit ScratchFolder(const QString& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool IsValid() const { return !m_path.isEmpty(); }
    const QString& Path() const { return m_path; }

private:
    QString m_path;
    int m_slot = -1;
};

} // namespace Kvl::Engine
