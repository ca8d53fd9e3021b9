#pragma once

#include "Qanto/State.h"
#include "qanto_export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qanto {

class ZfmFacadePrivate;

// Usage analytics of one run. Records are kept as JSON lines in local files,
// one file per UTC day ("usage-YYYYMMDD.jsonl", continued in
// "usage-YYYYMMDD-1.jsonl" and so on once a file reaches the size limit), and
// only while the user's consent is given. Nothing is sent anywhere.
//
// Every member may be called from any thread. Recording never blocks on disk:
// one background writer puts the lines down in call order.
class QANTO_EXPORT ZfmFacade {
public:
    static constexpr int64_t kDefaultRotationBytes = 10ll * 1024 * 1024;
    static constexpr int kRetentionDays = 90;

    static ZfmFacade& Instance();

    ZfmFacade(const ZfmFacade&) = delete;
    ZfmFacade& operator=(const ZfmFacade&) = delete;

    // Starts a session (a new session id) for the product. An empty folder
    // means "<user data>/usage". Deletes record files older than
    // kRetentionDays. False, with a log entry, for an empty product, a folder
    // that cannot be created, or when already initialised.
    bool Initialize(const std::wstring& product, const std::wstring& version, const std::wstring& storageFolder = L"");
    // Ends the session; every line recorded before returns is written.
    void Uninitialize();

    // Consent defaults to "not given" until the user answers. The answer is
    // kept in the per-user settings, group "Qanto", and read again after each
    // Initialize and Uninitialize.
    bool IsConsentGiven() const;
    void SetConsent(bool given);

    // Shows the modal consent dialog and stores the answer: 1 when the user
    // allowed, 0 when declined or closed without an answer (nothing is stored
    // then, so a first-run prompt comes again), -1 when nothing was shown:
    // with firstRunOnly once the user has answered, or without a widget
    // application. The parent is a QWidget* or a WId; null centres the dialog
    // on the screen. Runs on the main thread; never call it from a worker the
    // main thread waits on.
    int DisplayDADialog(void* parentWindow, bool firstRunOnly);

    // A stand-in for an identifying text such as a user id, so that records
    // can tell users apart without naming them: the HMAC-SHA-256 of the
    // text's UTF-8 under this installation's random key, as lower-case hex.
    // The same text gives the same value on one installation and unrelated
    // values on another; without the key no dictionary reverses it. The key
    // is made on first use and kept in the per-user settings, group "Qanto".
    std::wstring Pseudonym(const std::wstring& text) const;

    // Both do nothing before Initialize, after Uninitialize and without consent.
    void RecordWaypoint(const std::wstring& waypoint, const std::vector<State>& states);
    void RecordFileInput(const std::wstring& type, int64_t size, bool flag);

    // Returns once every line recorded before the call is in the file.
    void Flush();

    // Test hooks: the file the next line goes to (empty when not initialised),
    // and the size at which a file is continued in the next one (<= 0 restores
    // kDefaultRotationBytes).
    std::wstring CurrentFile() const;
    void SetRotationBytes(int64_t bytes);

private:
    ZfmFacade();
    ~ZfmFacade();

    std::unique_ptr<ZfmFacadePrivate> d;
};

} // namespace Qanto
