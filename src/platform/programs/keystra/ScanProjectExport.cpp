/*
 * Turns a mesh package into a scan project. The package is checked, migrated if its version calls
 * for it, and read into a model; the model is sampled into a single scan, and the project is
 * written with that scan and the path of the current package. Each failure sets a message and maps
 * to one of the shared exit codes, with running out of memory kept apart from an unreadable
 * package or a failed write.
 */
#include "ScanProjectExport.h"

#include "PackageSampler.h"

#include <Mavix/Converter/ScanProject.h>
#include <Mavix/IO/MeshIOService.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <new>

namespace {

using Mavix::IO::GetMeshIOService;
using Mavix::IO::MeshStatus;

// Older packages are migrated to a temporary copy first, so that the project
// always carries a current package and the original stays as it is.
EKeystraExit readPackage(const QString& path, QTemporaryDir& work, Mavix::IO::ModelData& model, QString& packageToStore,
                         QString& message)
{
    // isFile() is false for a folder too, so that ends here as well.
    if (!QFileInfo(path).isFile()) {
        message = QStringLiteral("the package %1 does not exist").arg(path);
        return eKeystraUnreadable;
    }
    // A package that needs no migration is stored from its own path.
    packageToStore = path;
    if (GetMeshIOService()->GetQvmFileVersion(path.toStdWString()).isMigrationRequired()) {
        packageToStore = work.filePath(QStringLiteral("migrated.qvm"));
        const MeshStatus migrated =
            GetMeshIOService()->migratePackage(path.toStdWString(), packageToStore.toStdWString());
        if (migrated == Mavix::IO::eMeshOutOfMemory) {
            message = QStringLiteral("out of memory migrating %1").arg(path);
            return eKeystraOutOfMemory;
        }
        if (migrated != Mavix::IO::eMeshSaved) {
            message = QStringLiteral("the package %1 cannot be migrated (status %2)").arg(path).arg(int(migrated));
            return eKeystraUnreadable;
        }
    }
    const MeshStatus status = GetMeshIOService()->readPackage(packageToStore.toStdWString(), model, {});
    if (status == Mavix::IO::eMeshOutOfMemory) {
        // Messages name the path the caller gave, even when the migrated copy is what was read.
        message = QStringLiteral("out of memory reading %1").arg(path);
        return eKeystraOutOfMemory;
    }
    if (status != Mavix::IO::eMeshLoaded) {
        message = QStringLiteral("the package %1 cannot be read (status %2)").arg(path).arg(int(status));
        return eKeystraUnreadable;
    }
    return eKeystraSuccess;
}

} // namespace

EKeystraExit ScanProjectExport::run(const KeystraArguments& arguments, QString& message)
{
    try {
        // The migrated package lives in this folder, which is deleted with the object. It is
        // therefore owned here and not in readPackage, so that the file still exists while the
        // project is written.
        QTemporaryDir work;
        Mavix::IO::ModelData model;
        QString packageToStore;
        const EKeystraExit read = readPackage(arguments.packagePath, work, model, packageToStore, message);
        if (read != eKeystraSuccess)
            return read;

        Mavix::Converter::ScanProjectData project;
        project.unit = model.unit;
        project.ucsUp = model.ucsUp;
        project.ucsFront = model.ucsFront;
        // Sampling may add normals to the model, so it needs a model it can change, and it has to
        // run before the model is released below.
        project.scans.push_back(PackageSampler::sample(model));
        project.meshPackagePath = packageToStore.toStdWString();
        // Assigning an empty model frees the mesh before writing, which lowers the peak memory
        // use.
        model = Mavix::IO::ModelData(); // the scan and the package file are all the project needs

        std::string error;
        if (!Mavix::Converter::ScanProject::write(project, arguments.projectPath().toStdWString(), error)) {
            message = QString::fromStdString(error);
            return eKeystraFailed;
        }
        // front() is valid because exactly one scan was added above.
        message = QStringLiteral("wrote %1 (%2 points)")
                      .arg(arguments.projectPath())
                      .arg(qulonglong(project.scans.front().positions.size()));
        return eKeystraSuccess;
    } catch (const std::bad_alloc&) {
        // Catches allocation failures thrown anywhere in the run, beside those that the mesh
        // service reports as a status.
        message = QStringLiteral("out of memory");
        return eKeystraOutOfMemory;
    }
}
