/*
 * Owns the process's one cloud session and ties its life to the photo-scene loader. Initialize
 * brings the session up and then hands the loader a source built on it; Uninitialize takes these
 * steps in reverse.
 */
#include "CloudService.h"

#include "CloudPlatformSession.h"
#include "CloudSceneSource.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/loaders/LoaderPhotoScene.h>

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
    // A failed session start returns before the loader gets a source, so no source is registered
    // over a session that did not start.
    if (!m_holder->session->Initialize())
        return false;
    // The cloud photo scenes load through this session and the services' scene cache.
    LoaderPhotoScene::SetCloudSceneSource(
        std::make_shared<CloudSceneSource>(*m_holder->session, ApplicationService::GetInstance().GetSceneCache()));
    return true;
}

void CloudService::Uninitialize()
{
    // The source refers to the session, so the loader is given null first.
    LoaderPhotoScene::SetCloudSceneSource(nullptr);
    m_holder->session->Uninitialize();
}

CloudPlatformSession& CloudService::CloudSession()
{
    return *m_holder->session;
}

} // namespace Kvl::Services
