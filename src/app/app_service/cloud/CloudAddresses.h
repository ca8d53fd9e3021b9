#pragma once

// Where the cloud's web services are, as the deployment's platform_services.ini
// names them beside the account and storage servers: its [cloud] group holds
// photoscene<N>, gallery<N> and viewer<N>, N the configured server (0
// production, 1 staging, 2 beta). The program's built-in hosts stand where the
// file names none. The certificate authorities the file names (the cafile of
// its [webservices], [tessly] and [cloud] groups) are trusted by every Qt
// network client of the process, as the account and storage clients trust them.
#include "kvl_app_service_export.h"

#include <QString>

namespace Kvl::Services {

enum class ECloudService { ePhotoScene, eGallery, eViewer };

// The address the file names for the service on that server, without a
// trailing '/'; empty when it names none or one that is not usable (https, or
// plain http to a loopback host only).
KVL_APP_SERVICE_EXPORT QString ConfiguredCloudAddress(ECloudService service, int server);

// Adds the file's certificate authorities to Qt's default TLS configuration.
// False with the reason when a named file holds no certificate; the others
// are still added.
KVL_APP_SERVICE_EXPORT bool TrustConfiguredCertificateAuthorities(QString& error);

} // namespace Kvl::Services
