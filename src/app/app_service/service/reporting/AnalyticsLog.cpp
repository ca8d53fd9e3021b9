/*
 * Turns the program's usage events into waypoints, states and file inputs of the shared ZfmFacade
 * instance. The reporting calls first drop an empty type, name or id, then ask for consent and
 * build the record inside Guarded, which logs a standard exception instead of passing it to the
 * caller. Initialize opens the session with the product name and version and Uninitialize ends it,
 * so reports belong between the two.
 */
#include "AnalyticsLog.h"

#include "AppServiceLog.h"

#include <Mavix/Objects/Util.h>
#include <Qanto/ZfmFacade.h>
#include <common_res/String.h>

#include <QString>

#include <exception>

namespace Kvl::Services {
namespace {

const std::wstring kDocumentWaypoint = L"COMMON.DA_DOCUMENT";
const std::wstring kDocumentState = L"COMMON.DA_DOCUMENT_STATE";
const std::wstring kDocumentType = L"COMMON.DA_DOCUMENT_TYPE";
const std::wstring kSignInWaypoint = L"COMMON.QUORIN_INFO";
const std::wstring kSignInState = L"COMMON.QUORIN_INFO_STATE";
const std::wstring kSignInUserId = L"COMMON.QUORIN_USER_ID";

Qanto::ZfmFacade& Analytics()
{
    return Qanto::ZfmFacade::Instance();
}

void LogFailure(const char* call, const std::exception& error)
{
    // Both texts go into one arg() call, so a "%1" inside the exception text stays as it is.
    AppServiceLog(
        Mavix::Core::eLogError,
        QStringLiteral("AnalyticsLog::%1 failed: %2").arg(QLatin1String(call), QString::fromLocal8Bit(error.what())));
}

// Analytics must never break the operation that reports to them.
template<class Report>
void Guarded(const char* call, Report&& report)
{
    try {
        report();
    } catch (const std::exception& error) {
        LogFailure(call, error);
    }
}

// An unknown version is logged and becomes an empty string, so Initialize still tries to start the
// session.
std::wstring ProgramVersion()
{
    Mavix::Objects::Util::VersionInfo version;
    if (Mavix::Objects::Util::QueryVersionInfo(version) == Mavix::Core::eQvmSuccess)
        return version.text;
    AppServiceLog(Mavix::Core::eLogWarning, QStringLiteral("AnalyticsLog: the program version is unknown"));
    return {};
}

std::vector<Qanto::State> StatesOf(const AnalyticsLog::Groups& groups)
{
    std::vector<Qanto::State> states;
    for (const auto& [group, attributes] : groups) {
        // A group without attributes yields no state: group A with x=1 and group B with nothing
        // give one state, for A. If all groups are empty the list is empty too, and
        // WaypointReached then records nothing.
        if (attributes.empty())
            continue;
        Qanto::State state{group, {}};
        state.attributes.reserve(attributes.size());
        for (const auto& [name, value] : attributes)
            state.attributes.push_back({name, value});
        states.push_back(std::move(state));
    }
    return states;
}

} // namespace

bool AnalyticsLog::Initialize()
{
    // Stays false when the lambda throws, because the exception ends in Guarded before the
    // assignment.
    bool started = false;
    Guarded("Initialize", [&] {
        started = Analytics().Initialize(Kvl::Resource::String::PROJECT_NAME.toStdWString(), ProgramVersion());
    });
    return started;
}

void AnalyticsLog::Uninitialize()
{
    Guarded("Uninitialize", [] { Analytics().Uninitialize(); });
}

void AnalyticsLog::DocumentOpened(const std::tuple<std::wstring, qint64, bool>& document)
{
    const std::wstring& type = std::get<0>(document);
    const qint64 size = std::get<1>(document);
    const bool flag = std::get<2>(document);
    if (type.empty())
        return;
    Guarded("DocumentOpened", [&] {
        // Asked inside the guard, so a standard exception from the consent query is logged as
        // well.
        if (!Analytics().IsConsentGiven())
            return;
        // The waypoint carries the type alone; size and flag go only into the file input.
        Analytics().RecordWaypoint(kDocumentWaypoint, {{kDocumentState, {{kDocumentType, type}}}});
        Analytics().RecordFileInput(type, size, flag);
    });
}

void AnalyticsLog::WaypointReached(const std::wstring& name, const Groups& groups)
{
    if (name.empty())
        return;
    Guarded("WaypointReached", [&] {
        if (!Analytics().IsConsentGiven())
            return;
        const std::vector<Qanto::State> states = StatesOf(groups);
        if (!states.empty())
            Analytics().RecordWaypoint(name, states);
    });
}

void AnalyticsLog::LoggedIn(const std::wstring& userId)
{
    if (userId.empty())
        return;
    Guarded("LoggedIn", [&] {
        // The keyed hash is only worked out when it may be kept. A plain hash
        // of an e-mail id would be reversed by a dictionary.
        if (!Analytics().IsConsentGiven())
            return;
        Analytics().RecordWaypoint(kSignInWaypoint, {{kSignInState, {{kSignInUserId, Analytics().Pseudonym(userId)}}}});
    });
}

} // namespace Kvl::Services
