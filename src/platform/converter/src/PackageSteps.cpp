/*
 * Writes models as packages and brings existing packages to the current version and the requested
 * frame. convert looks at the package's version and at whether the request changes anything, then
 * picks the cheapest path: a file copy, a migration, a rewrite through a loaded model, or a
 * migration followed by a rewrite. Package reading, writing and migration go through the mesh IO
 * service, whose status codes become error texts here; the plain copy is done with Qt files.
 */
#include "PackageSteps.h"

#include <Mavix/IO/MeshIOService.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace Mavix::Converter {
namespace {

QString qt(const std::wstring& path)
{
    return QString::fromStdWString(path);
}

std::string narrow(const std::wstring& path)
{
    return qt(path).toStdString();
}

// A package is rewritten, not copied, only when the request changes something
// a package states: its coordinates (scale, or a unit other than millimetres)
// or, unless the package's own frame is kept, its display unit and UCS.
bool changesPackage(const FrameRequest& request)
{
    if (request.scale != 1.0f)
        return true;
    if (request.keepSourceFrame)
        return false;
    const Objects::Vector3<float> zUp(0, 0, 1);
    // The up is compared by direction: (0, 0, 5) normalizes to (0, 0, 1) and, in millimetres, asks
    // for no change.
    return request.unit != Ostrel::Veridane::Common::UT_Millimeter || request.up.normalized() != zUp;
}

bool samePath(const std::wstring& a, const std::wstring& b)
{
    // Canonical paths resolve links and relative parts, so two spellings of one file match. They
    // are empty for a missing file, hence the existence tests: without them two missing files
    // would count as the same.
    const QFileInfo first(qt(a)), second(qt(b));
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

} // namespace

std::string PackageSteps::statusText(IO::MeshStatus status)
{
    switch (status) {
    case IO::eMeshVersionNotSupported: return "the package must be migrated first";
    case IO::eMeshUpdateRequired: return "the package needs a newer program";
    case IO::eMeshLoadFailed: return "the package is unreadable or damaged";
    case IO::eMeshAborted: return "the operation was aborted";
    case IO::eMeshTargetNotWritable: return "the target cannot be written";
    case IO::eMeshWriteFailed: return "writing the package failed";
    case IO::eMeshOutOfMemory: return "out of memory, or more than a package may decode";
    default: return std::string("unexpected package status ") + IO::MeshStatusName(status);
    }
}

bool PackageSteps::write(const IO::ModelData& model, const std::wstring& target, std::string& error,
                         const IO::ProgressFn& progress)
{
    const IO::MeshStatus status = IO::GetMeshIOService()->writePackage(model, target, progress);
    if (status == IO::eMeshSaved)
        return true;
    error = "cannot write the package " + narrow(target) + ": " + statusText(status);
    return false;
}

bool PackageSteps::convert(const std::wstring& package, const std::wstring& target, const FrameRequest& request,
                           std::string& error)
{
    const Objects::QvmFileVersion version = IO::GetMeshIOService()->GetQvmFileVersion(package);
    // The order of the version tests matters for the message: a file that is no package and one
    // from a newer program are told apart before migration or support is considered.
    if (!version.isValid()) {
        error = narrow(package) + " is not a mesh package";
        return false;
    }
    if (version.isNewerThanReader()) {
        error = narrow(package) + " needs a newer program (package version "
                + QString::fromStdWString(version.toString()).toStdString() + ")";
        return false;
    }
    const bool change = changesPackage(request);
    if (version.isMigrationRequired()) {
        if (!change)
            return migrate(package, target, error);
        // rewrite reads only current packages, so an old one is migrated into a temporary folder
        // first and the target receives just the final result. The folder is deleted when `work`
        // goes out of scope, after rewrite has returned.
        QTemporaryDir work;
        const std::wstring migrated = (work.path() + QStringLiteral("/migrated.qvm")).toStdWString();
        return work.isValid() && migrate(package, migrated, error) && rewrite(migrated, target, request, error);
    }
    if (!version.isSupported()) {
        error = narrow(package) + " has an unsupported package version";
        return false;
    }
    return change ? rewrite(package, target, request, error) : copy(package, target, error);
}

bool PackageSteps::migrate(const std::wstring& package, const std::wstring& target, std::string& error)
{
    const IO::MeshStatus status = IO::GetMeshIOService()->migratePackage(package, target);
    if (status == IO::eMeshSaved)
        return true;
    error = "cannot migrate " + narrow(package) + ": " + statusText(status);
    return false;
}

bool PackageSteps::copy(const std::wstring& package, const std::wstring& target, std::string& error)
{
    // Tested before the same-path shortcut, so that a damaged package converted onto itself still
    // fails.
    if (IO::GetMeshIOService()->isQvmCorrupted(package)) {
        error = narrow(package) + " is a damaged package";
        return false;
    }
    if (samePath(package, target))
        return true;
    QFile source(qt(package));
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so an earlier
    // package survives a failed copy.
    QSaveFile copy(qt(target));
    if (!source.open(QIODevice::ReadOnly)) {
        error = "cannot read " + narrow(package) + ": " + source.errorString().toStdString();
        return false;
    }
    if (!copy.open(QIODevice::WriteOnly)) {
        error = "cannot write the package " + narrow(target) + ": " + copy.errorString().toStdString();
        return false;
    }
    std::vector<char> buffer(size_t(4) << 20);
    // Copies in blocks of 4 MiB. read() gives 0 at the end of the file, which ends the loop, and
    // -1 on an error, which must enter the body to be reported.
    for (qint64 got = 0; (got = source.read(buffer.data(), qint64(buffer.size()))) != 0;) {
        if (got < 0 || copy.write(buffer.data(), got) != got) {
            copy.cancelWriting();
            error = "cannot copy " + narrow(package) + " to " + narrow(target) + ": "
                    + (got < 0 ? source.errorString() : copy.errorString()).toStdString();
            return false;
        }
    }
    if (!copy.commit()) {
        error = "cannot write the package " + narrow(target) + ": " + copy.errorString().toStdString();
        return false;
    }
    return true;
}

bool PackageSteps::rewrite(const std::wstring& package, const std::wstring& target, const FrameRequest& request,
                           std::string& error)
{
    IO::ModelData model;
    const IO::MeshStatus status = IO::GetMeshIOService()->readPackage(package, model, {});
    if (status != IO::eMeshLoaded) {
        error = "cannot read " + narrow(package) + ": " + statusText(status);
        return false;
    }
    // A package stores millimetres; it states its display unit and UCS.
    SourceFrame stated;
    // With the package's frame kept, this makes the factor equal to the scale alone. Without it,
    // request.unit decides: inches and scale 1 give 25.4.
    stated.millimetresPerUnit = 1.0;
    stated.displayUnit = model.unit;
    stated.up = model.ucsUp;
    stated.front = model.ucsFront;
    return applyFrame(model, resolveFrame(request, stated), error) && write(model, target, error);
}

} // namespace Mavix::Converter
