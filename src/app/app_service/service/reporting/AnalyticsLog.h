#pragma once

#include "kvl_app_service_export.h"

#include <QtGlobal>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Kvl::Services {

// The application's usage-analytics front end. Records are kept only while the
// user's consent to usage data is given; every call is a no-op otherwise.
// Thread-safe: callable from workers. No call ever fails towards the caller.
class KVL_APP_SERVICE_EXPORT AnalyticsLog {
public:
    using Attributes = std::vector<std::pair<std::wstring, std::wstring>>;
    using Groups = std::vector<std::pair<std::wstring, Attributes>>;

    AnalyticsLog() = delete;

    // Starts the run's analytics session under the product name and the
    // program version. False (logged) when analytics cannot start; the
    // program goes on without them.
    static bool Initialize();
    // Ends the session; everything reported before is written.
    static void Uninitialize();

    // (type, size in bytes, flag): the type is the opened document's suffix or
    // an operation tag such as "export.<suffix>". Nothing for an empty type.
    static void DocumentOpened(const std::tuple<std::wstring, qint64, bool>& document);

    // One state per group that has attributes. Nothing for an empty name or
    // when no group has any.
    static void WaypointReached(const std::wstring& name, const Groups& groups);

    // Records that a user signed in. Only a keyed hash of the id is kept
    // (HMAC-SHA-256 under the installation's random key), never the id
    // itself. Nothing for an empty id.
    static void LoggedIn(const std::wstring& userId);
};

} // namespace Kvl::Services
