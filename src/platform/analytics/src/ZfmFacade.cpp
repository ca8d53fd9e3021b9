/*
 * Gates usage records on an open session and the user's consent, then formats them and passes them
 * to the session's writer. One mutex guards the session, the writer pointer and the cached answer.
 * Recording holds it across formatting and queueing, while Flush, CurrentFile and Uninitialize
 * take the writer out under the lock and use it afterwards, so slow disk work doesn't hold up
 * other callers. The consent dialog runs on the main thread and stores its answer through
 * SetConsent.
 */
#include "Qanto/ZfmFacade.h"

#include "ConsentDialog.h"
#include "ConsentStore.h"
#include "InstallationKey.h"
#include "QantoLog.h"
#include "UsageRecord.h"
#include "UsageWriter.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Core/Kernel.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageAuthenticationCode>
#include <QUuid>
#include <QWidget>

#include <mutex>

namespace Qanto {
namespace {

// Empty when the kernel reports no user data path; Initialize then fails instead of writing to a
// relative folder.
QString DefaultStorageFolder()
{
    const QString userData =
        QString::fromStdWString(Mavix::Core::Kernel::Instance().GetDataPath(Mavix::Core::eDataPathUserData));
    return userData.isEmpty() ? QString() : QDir(userData).filePath(QStringLiteral("usage"));
}

// The handle is either a widget or a native window id; only a pointer that is
// known to be a live widget is ever dereferenced.
QWidget* ResolveParentWidget(void* handle)
{
    if (handle == nullptr)
        return nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (static_cast<void*>(widget) == handle)
            return widget->window();
    }
    // find() knows only the windows of this application's own widgets, so another program's window
    // id ends in the warning below.
    if (QWidget* widget = QWidget::find(reinterpret_cast<WId>(handle)))
        return widget->window();
    QantoLog(Mavix::Core::eLogWarning, QStringLiteral("the consent dialog's parent is no known window; centring it"));
    return nullptr;
}

} // namespace

class ZfmFacadePrivate {
public:
    // Callers hold the mutex.
    bool CanRecord() const { return initialised && ConsentGiven(); }

    // Fills the cache even though it is const, so callers must hold the mutex here as well. No
    // stored answer counts as false.
    bool ConsentGiven() const
    {
        if (!consentLoaded) {
            consentGiven = ConsentStore::Load().value_or(false);
            consentLoaded = true;
        }
        return consentGiven;
    }

    QString DialogProductName() const
    {
        if (!session.product.isEmpty())
            return session.product;
        return QCoreApplication::applicationName();
    }

    mutable std::mutex mutex;
    bool initialised = false;
    UsageRecord::Session session;
    std::shared_ptr<UsageWriter> writer;
    int64_t rotationBytes = ZfmFacade::kDefaultRotationBytes;
    // The stored answer, read once per session rather than on every record.
    mutable bool consentLoaded = false;
    mutable bool consentGiven = false;
};

// The result is 64 hex digits, from the 32 bytes of SHA-256. It needs neither a session nor the
// facade's mutex, as the key has its own lock.
std::wstring ZfmFacade::Pseudonym(const std::wstring& text) const
{
    const QByteArray code = QMessageAuthenticationCode::hash(QString::fromStdWString(text).toUtf8(),
                                                             InstallationKey::Load(), QCryptographicHash::Sha256);
    return QString::fromLatin1(code.toHex()).toStdWString();
}

ZfmFacade& ZfmFacade::Instance()
{
    static ZfmFacade instance;
    return instance;
}

ZfmFacade::ZfmFacade() : d(std::make_unique<ZfmFacadePrivate>()) {}

ZfmFacade::~ZfmFacade()
{
    Uninitialize();
}

bool ZfmFacade::Initialize(const std::wstring& product, const std::wstring& version, const std::wstring& storageFolder)
{
    if (product.empty()) {
        QantoLog(Mavix::Core::eLogError, QStringLiteral("Initialize needs a product name"));
        return false;
    }
    const QString folder = storageFolder.empty() ? DefaultStorageFolder() : QString::fromStdWString(storageFolder);
    if (folder.isEmpty()) {
        QantoLog(Mavix::Core::eLogError, QStringLiteral("there is no user data folder for the usage records"));
        return false;
    }

    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->initialised) {
        QantoLog(Mavix::Core::eLogWarning, QStringLiteral("Initialize called again; the running session is kept"));
        return false;
    }
    auto writer = std::make_shared<UsageWriter>(folder, d->rotationBytes, kRetentionDays);
    // The members are assigned only after Open() succeeds, so a failed attempt leaves the facade
    // uninitialised and Initialize can be called again.
    if (!writer->Open())
        return false;
    d->writer = std::move(writer);
    d->session = {QUuid::createUuid().toString(QUuid::WithoutBraces), QString::fromStdWString(product),
                  QString::fromStdWString(version)};
    // Makes the next consent check read the settings again.
    d->consentLoaded = false;
    d->initialised = true;
    return true;
}

// Clearing the flag under the lock stops new records first; Close() then writes what is queued
// with the lock released. A second call returns early, so the destructor can follow an explicit
// call.
void ZfmFacade::Uninitialize()
{
    std::shared_ptr<UsageWriter> writer;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->consentLoaded = false;
        if (!d->initialised)
            return;
        d->initialised = false;
        writer.swap(d->writer);
    }
    writer->Close();
}

bool ZfmFacade::IsConsentGiven() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->ConsentGiven();
}

void ZfmFacade::SetConsent(bool given)
{
    // A store that cannot be written is logged; this run still follows the answer.
    ConsentStore::Save(given);
    // Locked only after the store has been written, so recording threads don't wait for the
    // settings file.
    std::lock_guard<std::mutex> lock(d->mutex);
    d->consentGiven = given;
    d->consentLoaded = true;
}

int ZfmFacade::DisplayDADialog(void* parentWindow, bool firstRunOnly)
{
    // Stays -1 on each path that shows nothing: no widget application, already answered, or a
    // refused dispatch. The lambda may capture by reference because the dispatch waits for it.
    int result = -1;
    const auto show = [&] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            QantoLog(Mavix::Core::eLogWarning, QStringLiteral("the consent dialog needs a widget application"));
            return;
        }
        // Asks the store and not the cache, since the cache holds false both for a refusal and for
        // no answer yet.
        if (firstRunOnly && ConsentStore::Load().has_value())
            return;
        QString product;
        {
            // Released before exec(): SetConsent takes the same non-recursive mutex and would
            // deadlock, and recording threads would block for as long as the dialog is open.
            std::lock_guard<std::mutex> lock(d->mutex);
            product = d->DialogProductName();
        }
        ConsentDialog dialog(product, ResolveParentWidget(parentWindow));
        dialog.exec();
        switch (dialog.Answer()) {
        case ConsentDialog::eAnswerAllowed:
            SetConsent(true);
            result = 1;
            break;
        case ConsentDialog::eAnswerDenied:
            SetConsent(false);
            result = 0;
            break;
        case ConsentDialog::eAnswerNone: result = 0; break;
        }
    };
    // Widgets live on the main thread; there the job runs inline.
    if (!Mavix::Core::dispatchSync(show, Mavix::Core::eQoSMain))
        QantoLog(Mavix::Core::eLogError, QStringLiteral("the consent dialog could not run on the main thread"));
    return result;
}

void ZfmFacade::RecordWaypoint(const std::wstring& waypoint, const std::vector<State>& states)
{
    if (waypoint.empty()) {
        QantoLog(Mavix::Core::eLogWarning, QStringLiteral("a waypoint without a name is not recorded"));
        return;
    }
    std::lock_guard<std::mutex> lock(d->mutex);
    // Initialize and Uninitialize change the flag and the writer under this mutex, so when this
    // check passes the writer is not null.
    if (!d->CanRecord())
        return;
    // Time and queue position are taken under one lock, so the file's order
    // is the call order and its times never go back.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    d->writer->Append(UsageRecord::Waypoint(d->session, now, waypoint, states), now.date());
}

void ZfmFacade::RecordFileInput(const std::wstring& type, int64_t size, bool flag)
{
    if (type.empty()) {
        QantoLog(Mavix::Core::eLogWarning, QStringLiteral("a file input without a type is not recorded"));
        return;
    }
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->CanRecord())
        return;
    // One clock reading gives both the record's time and its file's day, so they agree even at
    // midnight.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    d->writer->Append(UsageRecord::FileInput(d->session, now, type, size, flag), now.date());
}

void ZfmFacade::Flush()
{
    // The shared copy keeps the writer alive if another thread calls Uninitialize meanwhile.
    std::shared_ptr<UsageWriter> writer;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        writer = d->writer;
    }
    if (writer)
        writer->Flush();
}

std::wstring ZfmFacade::CurrentFile() const
{
    std::shared_ptr<UsageWriter> writer;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        writer = d->writer;
    }
    return writer ? writer->CurrentFile().toStdWString() : std::wstring();
}

void ZfmFacade::SetRotationBytes(int64_t bytes)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // Kept for later sessions too; 0 or a negative value becomes 10 * 1024 * 1024 = 10485760
    // bytes.
    d->rotationBytes = bytes > 0 ? bytes : kDefaultRotationBytes;
    if (d->writer)
        d->writer->SetRotationBytes(d->rotationBytes);
}

} // namespace Qanto
