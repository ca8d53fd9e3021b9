/*
 * Keeps one cloud session for the whole process: the first GetInstance call makes the service and
 * its session, and starting and stopping are passed on to that session.
 */
#include "CloudService.h"

#include "CloudPlatformSession.h"

namespace Kvl::Services {

struct CloudService::SessionHolder {
    CloudPlatformSession* session = nullptr;
};

CloudService::CloudService() : m_holder(std::make_unique<SessionHolder>())
{
    m_holder->session = new CloudPlatformSession();
}

CloudService::~CloudService()
{
    // This also runs when Uninitialize was called before, so the session must accept a second
    // call.
    m_holder->session->Uninitialize();
    delete m_holder->session;
}

CloudService& CloudService::GetInstance()
{
    static std::unique_ptr<CloudService> instance;
    if (!instance)
        instance.reset(new CloudService());
    return *instance;
}

bool CloudService::Initialize()
{
    return m_holder->session->Initialize();
}

void CloudService::Uninitialize()
{
    m_holder->session->Uninitialize();
}

CloudPlatformSession& CloudService::CloudSession()
{
    return *m_holder->session;
}

} // namespace Kvl::Services
