#include "PendingOutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Kvl::Engine {
namespace {

// Fixed storage: the signal handler may only read plain memory and call unlink.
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

extern "C" void OnStopSignal(int signal)
{
    for (int slot = 0; slot < kSlots; ++slot)
        if (g_used[slot].load())
            ::unlink(g_paths[slot]);
    ::_exit(128 + signal);
}

QString TemporaryNameFor(const QString& target)
{
    const QFileInfo info(target);
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    return info.absolutePath() + "/." + info.completeBaseName() + "." + QString::number(::getpid()) + ".partial"
           + suffix;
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

PendingOutput::PendingOutput(const QString& target) : m_target(target), m_temporary(TemporaryNameFor(target))
{
    m_slot = Register(QFile::encodeName(m_temporary));
}

PendingOutput::~PendingOutput()
{
    Discard();
}

bool PendingOutput::Commit(QString& error)
{
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        error = QString("cannot write \"%1\": %2").arg(m_target, QString::fromLocal8Bit(std::strerror(errno)));
        Discard();
        return false;
    }
    Unregister(m_slot);
    m_slot = -1;
    m_temporary.clear();
    return true;
}

void PendingOutput::Discard()
{
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    Unregister(m_slot);
    m_slot = -1;
}

} // namespace Kvl::Engine
