// Feeds arbitrary bytes to the package reader, the corruption check and the
// in-place repair (on a scratch copy): none may crash, hang or allocate
// without bound, whatever the file holds.
#include <Mavix/Core/Kernel.h>
#include <Mavix/IO/MeshIOService.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QString ScratchFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mvx-qvm-fuzz-XXXXXX"));
    return folder.path();
}

void Clear(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
}

} // namespace

// The package service leads OpenMesh's console streams into the log;
// OpenMesh drops the console targets it is unhooked from without freeing them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOpenMeshCore\n";
}

// Damaged input is the normal case here: only fatal records are worth the time.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Mavix::Core::LoggerSettings settings;
    settings.level = Mavix::Core::eLogFatal;
    Mavix::Core::Kernel::Instance().Logger()->Configure(settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = ScratchFolder();
    Clear(folder);
    const QString path = folder + QStringLiteral("/input.qvm");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    Mavix::IO::MeshIOService* service = Mavix::IO::GetMeshIOService();
    const std::wstring wide = path.toStdWString();
    Mavix::IO::ModelData model;
    service->readPackage(wide, model, {});
    service->GetQvmFileVersion(wide);
    service->isQvmCorrupted(wide);
    size_t thumbnailSize = 0;
    service->GetThumbnailData(wide, thumbnailSize);
    if (service->repairQvm(wide)) {
        // A repaired package must be sound and must load.
        if (service->isQvmCorrupted(wide) || service->readPackage(wide, model, {}) != Mavix::IO::eMeshLoaded)
            __builtin_trap();
    }
    return 0;
}
