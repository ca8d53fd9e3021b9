#include "MeshDocumentCheck.h"

#include <app_service/service/documents/DocumentService.h>
#include <common_res/String.h>

#include <QFileInfo>

namespace Kvl::UiToolkit {

namespace {

QString RefusalOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Kvl::Resource::String::MSG_FILE_DOES_NOT_EXIST;
    if (!Kvl::Services::DocumentService::GetInstance().isDocumentTypeSupported(path))
        return Kvl::Resource::String::MSG_MESH_FORMAT_NOT_SUPPORTED;
    // A folder or a pipe named as a mesh is no file a converter can read: a
    // pipe would hold its worker for good.
    if (!info.isFile() || !info.isReadable())
        return Kvl::Resource::String::MSG_FILE_NOT_READABLE;
    return QString();
}

} // namespace

MeshDocumentCheck MeshDocumentCheck::of(const QString& path)
{
    MeshDocumentCheck check;
    check.m_path = path;
    check.m_refusal = RefusalOf(path);
    if (check.canOpen())
        check.m_needsConversion = Kvl::Services::DocumentService::GetInstance().isConversionRequired(path);
    return check;
}

MeshDocumentCheck::MeshDocumentCheck(const QString& path, bool needsConversion)
    : m_path(path), m_needsConversion(needsConversion)
{}

bool MeshDocumentCheck::isPackage() const
{
    return Kvl::Services::DocumentService::GetInstance().isQvmFile(m_path);
}

} // namespace Kvl::UiToolkit
