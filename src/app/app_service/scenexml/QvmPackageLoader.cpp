#include "QvmPackageLoader.h"

#include "CpelxDocument.h"
#include "CpelxParser.h"

#include <Mavix/IO/MeshIOService.h>

namespace Kvl::Services {

namespace {

// A package's camera text is a fraction of this even with thousands of photos.
constexpr uint64_t kMaxCameraTextBytes = uint64_t(64) << 20;

} // namespace

QvmPackageLoader::QvmPackageLoader() = default;

QvmPackageLoader::~QvmPackageLoader() = default;

std::shared_ptr<CpelxDocument> QvmPackageLoader::LoadCamerasData(const std::wstring& packagePath)
{
    m_error.clear();
    m_text.clear();
    QByteArray text;
    if (Mavix::IO::GetMeshIOService()->readCameras(packagePath, kMaxCameraTextBytes, text, m_error)
        != Mavix::IO::eMeshLoaded)
        return nullptr;
    if (text.isEmpty()) {
        m_error = "the package keeps no cameras";
        return nullptr;
    }
    auto document = std::make_shared<CpelxDocument>();
    CpelxParser parser;
    if (!parser.parseBuffer(text.constData(), size_t(text.size()), document.get())
        || document->getProject() == nullptr) {
        m_error = "the package's camera text is not a scene description";
        return nullptr;
    }
    m_text = std::move(text);
    return document;
}

const QByteArray& QvmPackageLoader::CamerasText() const
{
    return m_text;
}

const std::string& QvmPackageLoader::LastError() const
{
    return m_error;
}

} // namespace Kvl::Services
