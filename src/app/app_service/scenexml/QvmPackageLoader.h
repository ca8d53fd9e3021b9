#pragma once

#include <kvl_app_service_export.h>

#include <QByteArray>

#include <memory>
#include <string>

class CpelxDocument;

namespace Kvl::Services {

// The cameras a mesh package keeps, as the scene-description document they
// were written as. Reads only the package's camera entry, never its mesh or
// textures, so it is cheap on packages of any size.
class KVL_APP_SERVICE_EXPORT QvmPackageLoader {
public:
    QvmPackageLoader();
    ~QvmPackageLoader();

    // The package's camera document; null for a package without cameras, one
    // that cannot be read, or camera text that is not a scene description.
    // Why it is null is told by LastError.
    std::shared_ptr<CpelxDocument> LoadCamerasData(const std::wstring& packagePath);
    // The camera text the last successful load parsed, as the package keeps
    // it (UTF-8); empty after a failed one.
    const QByteArray& CamerasText() const;
    const std::string& LastError() const;

private:
    QByteArray m_text;
    std::string m_error;
};

} // namespace Kvl::Services
