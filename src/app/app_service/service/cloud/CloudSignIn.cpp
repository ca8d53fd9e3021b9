// The session's sign-in without waiting, for the GUI thread: the stored
// login's restore and the storage login run on workers, the sign-in window
// opens without a nested event loop, and the askers hear of the end by their
// answers on the GUI thread.
#include "CloudPlatformSession.h"
#include "CloudPlatformSessionPrivate.h"

#include <Ostrel/WebServices/WebServicesManager.h>
#include <Ostrel/WebServicesUI/WebServicesUIManager.h>
#include <QtConcurrent/QtConcurrentRun>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/reporting/AnalyticsLog.h>
#include <app_service/service/reporting/AppServiceLog.h>
#include <app_service/service/tasks/ITaskManager.h>

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThread>

namespace Kvl::Services {

using Ostrel::WebServices::WebServicesManager;
using Ostrel::WebServicesUI::WebServicesUIManager;

namespace {

bool OnApplicationThread()
{
    QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// The stored login read again (and refreshed when it expired); whether the
// web services then hold one.
bool RestoreStoredLogin()
{
    WebServicesManager& manager = WebServicesManager::GetInstance();
    manager.RestoreLogin();
    return manager.IsLoggedIn();
}

} // namespace

bool CloudPlatformSession::IsSignInRunning() const
{
    return !d->signInRun.isNull() || d->waitingLogins > 0;
}

void CloudPlatformSession::SetSignInStepTimeout(int ms)
{
    d->signInStepTimeoutMs = ms > 0 ? ms : 0;
}

bool CloudPlatformSession::AskSignIn(bool interactive, QObject* context, SignInAnswer answer)
{
    if (!OnApplicationThread())
        return false;
    if (SignInRun* running = d->signInRun) {
        running->Join(context, std::move(answer));
        running->interactive = running->interactive || (interactive && !running->pastRestore);
        return true;
    }
    auto* run = new SignInRun(interactive);
    run->Join(context, std::move(answer));
    d->signInRun = run;
    connect(&run->limit, &QTimer::timeout, run, [this] {
        AppServiceLog(Mavix::Core::eLogWarning, QStringLiteral("The sign-in took too long and was given up."));
        EndSignIn(ESignInEnd::eTimedOut);
    });
    // Answered from the event loop, as every other end is.
    if (!IsInternetConnectionAvailable()) {
        emit SignInFailed();
        QTimer::singleShot(0, run, [this] { EndSignIn(ESignInEnd::eNoConnection); });
        return true;
    }
    if (IsLoggedIn()) {
        QTimer::singleShot(0, run, [this] { EndSignIn(ESignInEnd::eSignedIn); });
        return true;
    }
    RunSignInStep(&RestoreStoredLogin, [this](bool held) { OnStoredLoginRestored(held); });
    return true;
}

void CloudPlatformSession::RunSignInStep(std::function<bool()> work, std::function<void(bool)> then)
{
    SignInRun* run = d->signInRun;
    if (!run)
        return;
    auto* watcher = new QFutureWatcher<bool>(run);
    // A step of a run that ended meanwhile (given up) answers nobody.
    connect(watcher, &QFutureWatcher<bool>::finished, run, [this, run, watcher, then] {
        if (d->signInRun == run)
            then(watcher->result());
    });
    run->limit.start(d->signInStepTimeoutMs > 0 ? d->signInStepTimeoutMs : kSignInStepTimeoutMs);
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

void CloudPlatformSession::OnStoredLoginRestored(bool held)
{
    SignInRun* run = d->signInRun;
    if (!run)
        return;
    run->limit.stop();
    run->pastRestore = true;
    if (held) {
        CompleteAskedSignIn();
        return;
    }
    if (!run->interactive) {
        AppServiceLog(Mavix::Core::eLogWarning, QStringLiteral("Failed to restore existing login session."));
        EndSignIn(ESignInEnd::eNotSignedIn);
        return;
    }
    // The user's time in the window has no limit; the window itself answers.
    const QPointer<SignInRun> guard(run);
    const bool opened = WebServicesUIManager::GetInstance().BeginLogin([this, guard](bool signedIn) {
        if (!guard || guard != d->signInRun)
            return;
        if (signedIn)
            CompleteAskedSignIn();
        else
            EndSignIn(ESignInEnd::eNotSignedIn);
    });
    if (!opened)
        EndSignIn(ESignInEnd::eNotSignedIn);
}

// The storage login on a worker, under the sign-in lock (the GUI thread's
// state test answers false meanwhile instead of waiting).
void CloudPlatformSession::CompleteAskedSignIn()
{
    SignInRun* run = d->signInRun;
    if (!run)
        return;
    const std::shared_ptr<std::atomic<bool>> abandoned = run->abandoned;
    RunSignInStep(
        [this, abandoned] {
            if (!d->accessLock.LockForWrite())
                return false;
            d->OpenStorageSession();
            bool signedIn = PostLoginWorker();
            // Given up meanwhile: the asker was told it failed, so nobody is signed in.
            if (signedIn && abandoned->load()) {
                d->ReplaceStorageSession(-1);
                signedIn = false;
            }
            d->accessLock.Unlock();
            return signedIn;
        },
        [this](bool signedIn) {
            if (!signedIn) {
                AppServiceLog(Mavix::Core::eLogWarning, QStringLiteral("The cloud storage did not accept the login."));
                EndSignIn(ESignInEnd::eRefused);
                return;
            }
            d->loggedIn = true;
            emit LoggedIn();
            // The jobs of the account that signed in are brought up to date.
            ApplicationService::GetInstance().GetTaskManager().RequestSyncStates();
            AnalyticsLog::LoggedIn(GetUserId().toStdWString());
            EndSignIn(ESignInEnd::eSignedIn);
        });
}

void CloudPlatformSession::EndSignIn(ESignInEnd end)
{
    SignInRun* run = d->signInRun;
    if (!run)
        return;
    d->signInRun = nullptr;
    run->limit.stop();
    if (end == ESignInEnd::eTimedOut)
        run->abandoned->store(true);
    const std::vector<SignInRun::SAsker> askers = run->askers;
    run->deleteLater();
    for (const SignInRun::SAsker& asker : askers) {
        if (asker.answer && (!asker.hasContext || asker.context))
            asker.answer(end);
    }
}

} // namespace Kvl::Services
