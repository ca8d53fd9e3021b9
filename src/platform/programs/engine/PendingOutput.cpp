#include "PendingOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Kvl::Engine {
namespace {

// Fixed storage: the signal handler may only read plain memory and make system calls.
constexpr int kSlots = 16;
constexpr size_t kPathBytes = 4096;
char g_paths[kSlots][kPathBytes];
std::atomic<bool> g_used[kSlots];

int Register(const QByteArray& path)
{
    if (size_t(path.size()) >= kPathBytes)
        return -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        bool expected = false;
        if (g_used[slot].compare_exchange_strong(expected, true)) {
            std::memcpy(g_paths[slot], path.constData(), size_t(path.size()) + 1);
            return slot;
        }
    }
    return -1;
}

void Unregister(int slot)
{
    if (slot >= 0)
        g_used[slot].store(false);
}

bool IsDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Scratch folders hold a few levels of subfolders; deeper ones are left.
constexpr int kMaxRemoveDepth = 8;

// Empties and removes the folder entries `directory` holds, with system calls
// only, as a signal handler must (writers may have put their own temporary
// files there).
void RemoveEntries(int directory, int depth)
{
    alignas(8) char entries[4096];
    long bytes = 0;
    while ((bytes = ::syscall(SYS_getdents64, directory, entries, sizeof entries)) > 0) {
        for (long at = 0; at < bytes;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
            at += entry->d_reclen;
            if (IsDotEntry(entry->d_name))
                continue;
            if (entry->d_type == DT_DIR && depth < kMaxRemoveDepth) {
                const int child = ::openat(directory, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
                if (child >= 0) {
                    RemoveEntries(child, depth + 1);
                    ::close(child);
                }
                ::unlinkat(directory, entry->d_name, AT_REMOVEDIR);
            } else {
                ::unlinkat(directory, entry->d_name, 0);
            }
        }
    }
}

void RemovePartialFolder(const char* folder)
{
    const int directory = ::open(folder, O_RDONLY | O_DIRECTORY);
    if (directory >= 0) {
        RemoveEntries(directory, 0);
        ::close(directory);
    }
    ::rmdir(folder);
}

std::atomic<long> g_child{0};

extern "C" void OnStopSignal(int signal)
{
    if (const long child = g_child.load(); child > 0)
        ::kill(pid_t(child), SIGTERM);
    for (int slot = 0; slot < kSlots; ++slot)
        if (g_used[slot].load())
            RemovePartialFolder(g_paths[slot]);
    ::_exit(128 + signal);
}

// A hidden folder of its own beside the target, so that everything written
// on the way (the writer's own temporary files too) goes with it.
QString PartialFolderFor(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + "/." + info.fileName() + "." + QString::number(::getpid()) + ".partial";
}

} // namespace

void InstallStopHandler()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void SetStopChild(long pid)
{
    g_child.store(pid);
}

ScratchFolder::ScratchFolder(const QString& prefix)
{
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + "/" + prefix + "-XXXXXX");
    if (::mkdtemp(pattern.data())) {
        m_path = QFile::decodeName(pattern);
        m_slot = Register(pattern);
    }
}

ScratchFolder::~ScratchFolder()
{
    if (m_path.isEmpty())
        return;
    QDir(m_path).removeRecursively();
    Unregister(m_slot);
}

PendingOutput::PendingOutput(const QString& target)
    : m_target(target), m_folder(PartialFolderFor(target)), m_temporary(m_folder + "/" + QFileInfo(target).fileName())
{
    m_slot = Register(QFile::encodeName(m_folder));
    // One level only: a missing target folder is the caller's mistake, and
    // making it would leave folders behind a failed step. Writing into the
    // partial folder fails then, and Commit says why.
    if (!QDir().mkdir(m_folder))
        m_missingFolder = !QFileInfo(QFileInfo(m_target).absolutePath()).isDir();
}

PendingOutput::~PendingOutput()
{
    Discard();
}

bool PendingOutput::Commit(QString& error)
{
    if (m_missingFolder) {
        error = QString("cannot write \"%1\": the folder \"%2\" is missing")
                    .arg(m_target, QFileInfo(m_target).absolutePath());
        Discard();
        return false;
    }
    const bool renamed =
        ::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) == 0;
    if (!renamed)
        error = QString("cannot write \"%1\": %2").arg(m_target, QString::fromLocal8Bit(std::strerror(errno)));
    Discard();
    return renamed;
}

void PendingOutput::Discard()
{
    if (m_slot == kDone)
        return;
    QDir(m_folder).removeRecursively();
    Unregister(m_slot);
    m_slot = kDone;
}

} // namespace Kvl::Engine
