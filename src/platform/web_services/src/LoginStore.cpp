#include "LoginStore.h"

#include <Mavix/Core/Dispatch.h>
#include <qt5keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace Ostrel::WebServices {

namespace {

const QString kService = QStringLiteral("Ostrel WebServices");

// Runs a key store job on the main thread's event loop, for at most
// `timeoutMs`. The key store library keeps one job queue for the process and
// posts to it, so its jobs must all live on one thread; they are deleted
// through that queue, never while it may still hold them.
EKeyStoreResult RunJob(const std::function<QKeychain::Job*()>& makeJob,
                       const std::function<void(QKeychain::Job&)>& onFinished, int timeoutMs, QString& error)
{
    EKeyStoreResult result = EKeyStoreResult::eUnavailable;
    const bool ran = Mavix::Core::dispatchSync(
        [&]() {
            QKeychain::Job* job = makeJob();
            job->setAutoDelete(false);
            // Never the library's clear-text settings file.
            job->setInsecureFallback(false);
            bool finished = false;
            QEventLoop loop;
            QObject::connect(job, &QKeychain::Job::finished, &loop, [&finished, &loop]() {
                finished = true;
                loop.quit();
            });
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            job->start();
            if (!finished)
                loop.exec();
            if (!finished) {
                error = QStringLiteral("the key store did not answer within %1 ms").arg(timeoutMs);
                QObject::disconnect(job, nullptr, &loop, nullptr);
                // Freed once it ends, whenever that is.
                QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
                return;
            }
            if (job->error() == QKeychain::NoError) {
                result = EKeyStoreResult::eStored;
                onFinished(*job);
            } else if (job->error() == QKeychain::EntryNotFound) {
                result = EKeyStoreResult::eNotFound;
            } else {
                error = job->errorString();
            }
            job->deleteLater();
        },
        Mavix::Core::eQoSMain);
    if (!ran)
        error = QStringLiteral("the main queue no longer runs jobs");
    return result;
}

} // namespace

LoginStore::LoginStore(int timeoutMs) : m_timeoutMs(timeoutMs) {}

EKeyStoreResult LoginStore::Read(const QString& key, QByteArray& value, QString& error) const
{
    return RunJob(
        [&key]() {
            auto* job = new QKeychain::ReadPasswordJob(kService);
            job->setKey(key);
            return job;
        },
        [&value](QKeychain::Job& job) { value = static_cast<QKeychain::ReadPasswordJob&>(job).textData().toUtf8(); },
        m_timeoutMs, error);
}

EKeyStoreResult LoginStore::Write(const QString& key, const QByteArray& value, QString& error) const
{
    return RunJob(
        [&key, &value]() {
            auto* job = new QKeychain::WritePasswordJob(kService);
            job->setKey(key);
            job->setTextData(QString::fromUtf8(value));
            return job;
        },
        [](QKeychain::Job&) {}, m_timeoutMs, error);
}

EKeyStoreResult LoginStore::Remove(const QString& key, QString& error) const
{
    return RunJob(
        [&key]() {
            auto* job = new QKeychain::DeletePasswordJob(kService);
            job->setKey(key);
            return job;
        },
        [](QKeychain::Job&) {}, m_timeoutMs, error);
}

} // namespace Ostrel::WebServices
