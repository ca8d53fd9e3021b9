#pragma once

#include <QString>

namespace Kvl::Engine {

// Removes registered partial files and ends the process at SIGTERM (and
// SIGINT), so that a stopped step leaves nothing half-written behind.
void InstallStopHandler();

// An output written under a temporary name in the target's folder and renamed
// over the target by Commit. Until then, the temporary file is removed when
// this object ends or when the process is stopped by a signal.
class PendingOutput {
public:
    explicit PendingOutput(const QString& target);
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // Keeps the target's suffix, so that writers choosing a format by suffix work.
    const QString& TemporaryPath() const { return m_temporary; }
    const QString& Target() const { return m_target; }
    // False with a reason when the rename fails; the temporary file is then removed.
    bool Commit(QString& error);

private:
    void Discard();

    QString m_target;
    QString m_temporary;
    int m_slot = -1;
};

} // namespace Kvl::Engine
