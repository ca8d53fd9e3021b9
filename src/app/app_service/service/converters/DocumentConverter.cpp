/*
 * Keeps the table of convertible formats and turns source files into mesh packages in the
 * background. initialize() fills the table, which the lookups and the dialog filters then read. A
 * conversion is checked on the caller's thread and queued; the task builds the package in a
 * temporary folder beside the target and renames it into place. Failures inside the task,
 * exceptions included, are logged and reach the handler as a status. The table owns its
 * converters, so callers only borrow the pointers they get.
 */
#include "DocumentConverter.h"

#include "ConverterFbx.h"
#include "ConverterObj.h"
#include "ConverterOff.h"
#include "ConverterPly.h"
#include "ConverterQvm.h"
#include "ConverterQvp.h"
#include "ConverterStl.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/Objects/Vector3.h>
#include <Ostrel/Veridane/Common/UnitType.h>
#include <app_service/service/reporting/AppServiceLog.h>
#include <common_res/String.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QvmConverterUtil.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

namespace Kvl::Services {
namespace {

// Fills the table; replaces an entry of the same name.
void Enter(QMap<QString, IConverter*>& table, IConverter* converter)
{
    const QString name = converter->getName();
    // value() gives null for a new name, and deleting null does nothing. The old converter must go
    // before insert() overwrites the only pointer to it.
    delete table.value(name, nullptr);
    table.insert(name, converter);
}

// "*.a *.b" for the converter's extensions.
QString PatternText(const IConverter& converter)
{
    // The extensions "stl" and "stlb" give "*.stl *.stlb"; a converter without extensions gives an
    // empty string, which getFilterList() skips.
    QStringList patterns;
    for (const QString& extension : converter.getExtensions())
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(QLatin1Char(' '));
}

// Moves the finished package over the target in one step (replacing it).
// The names are encoded as Qt made the files: std::filesystem would narrow a
// wide name through the C locale and throw on anything outside ASCII.
bool ReplaceTarget(const QString& finished, const QString& target)
{
    if (std::rename(QFile::encodeName(finished).constData(), QFile::encodeName(target).constData()) != 0) {
        // Saved first, because the calls that build the log line may overwrite errno.
        const int error = errno;
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("The converted package could not replace %1: %2")
                                                  .arg(target, QString::fromLocal8Bit(std::strerror(error))));
        return false;
    }
    return true;
}

// Converts into a private folder beside the target, so that a failed or partial
// conversion never touches the target (a package migrated in place included).
bool ConvertIntoTarget(const QString& source, const QString& target, const ConversionProgressHandler& progress)
{
    const QFileInfo targetInfo(target);
    // The folder sits beside the target so that the final rename stays on one file system, where
    // it needs no copy. QTemporaryDir replaces the XXXXXX and deletes the folder with its contents
    // when `work` goes out of scope, also on a failure or an exception.
    QTemporaryDir work(QDir(targetInfo.absolutePath()).filePath(QStringLiteral(".convert-XXXXXX")));
    if (!work.isValid()) {
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("Cannot convert %1: no working folder could be made beside %2 (%3).")
                          .arg(source, target, work.errorString()));
        return false;
    }
    std::wstring partial = QDir(work.path()).filePath(targetInfo.fileName()).toStdWString();
    // A file opens in the frame and unit it gives itself (its statements, an
    // FBX's global settings, a PLY's or OBJ's Y-up convention), else Z up in
    // millimetres.
    const Mavix::Objects::Vector3<float> zUp(0.0f, 0.0f, 1.0f);
    const bool converted =
        QvmConverterUtil::createQVM(source.toStdWString(), std::wstring(), partial,
                                    Ostrel::Veridane::Common::UT_Millimeter, 1.0f, zUp, true, progress);
    if (!converted) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Conversion of %1 failed: %2")
                                                  .arg(source, QString::fromStdString(QvmConverterUtil::lastError())));
        return false;
    }
    // Must come after createQVM has reported success: up to here the target has not been touched.
    if (!ReplaceTarget(QString::fromStdWString(partial), target))
        return false;
    AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("Converted %1 into %2.").arg(source, target));
    return true;
}

// A conversion that throws ends as a failure like any other, so that the one
// waiting for its status is always answered.
bool ConvertIntoTargetGuarded(const QString& source, const QString& target, const ConversionProgressHandler& progress)
{
    // Catching out here lets the temporary folder be removed by stack unwinding before the failure
    // is reported.
    try {
        return ConvertIntoTarget(source, target, progress);
    } catch (const std::exception& error) {
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("Conversion of %1 failed: %2").arg(source, QString::fromUtf8(error.what())));
    } catch (...) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Conversion of %1 failed.").arg(source));
    }
    return false;
}

} // namespace

DocumentConverter* DocumentConverter::instance()
{
    // Built on the first call, which C++ makes thread-safe. The table stays empty until
    // initialize() runs.
    static DocumentConverter converter;
    return &converter;
}

DocumentConverter::DocumentConverter() = default;

DocumentConverter::~DocumentConverter()
{
    qDeleteAll(m_converters);
}

bool DocumentConverter::initialize()
{
    // The order of these lines has no effect on lookups, since QMap sorts by name. A second call
    // deletes and replaces the converters, so pointers handed out earlier must not be used after
    // it.
    Enter(m_converters, new ConverterQvp());
    Enter(m_converters, new ConverterObj());
    Enter(m_converters, new ConverterPly());
    Enter(m_converters, new ConverterStl());
    Enter(m_converters, new ConverterFbx());
    Enter(m_converters, new ConverterOff());
    Enter(m_converters, new ConverterQvm());
    return true;
}

bool DocumentConverter::isQvmFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    // suffix() is the part after the last dot: "part.v2.qvm" gives "qvm", while "part.qvm.bak"
    // gives "bak" and is no package.
    return QFileInfo(path).suffix().compare(Kvl::Resource::String::FILE_EXTENSION_QVM, Qt::CaseInsensitive) == 0;
}

bool DocumentConverter::isConversionRequired(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (!isQvmFile(path))
        return true;
    // Only here is the file itself consulted; the answers above come from the path alone.
    return Mavix::IO::GetMeshIOService()->GetQvmFileVersion(path.toStdWString()).isMigrationRequired();
}

IConverter* DocumentConverter::getConverterForFile(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    // The copy shares its data with the table and duplicates only pointers, so the converter
    // returned still belongs to the table and must not be deleted by the caller.
    const QMap<QString, IConverter*> table = m_converters;
    for (IConverter* converter : table) {
        if (converter->canConvert(path))
            return converter;
    }
    return nullptr;
}

QStringList DocumentConverter::getConverterNames() const
{
    QStringList names;
    for (const IConverter* converter : m_converters)
        names << converter->getName();
    return names;
}

QStringList DocumentConverter::getFilterList(const QStringList& names) const
{
    QStringList filters;
    QString collection;
    for (const QString& name : names) {
        // Unknown names are skipped, and a name given twice yields two entries.
        const IConverter* converter = m_converters.value(name, nullptr);
        if (converter == nullptr)
            continue;
        const QString patterns = PatternText(*converter);
        collection += patterns;
        if (!patterns.isEmpty()) {
            filters << converter->getDescription() + QStringLiteral(" (") + patterns + QLatin1Char(')');
            // The space separates this converter's patterns from the next one's; trimmed() drops
            // the last one. Patterns "*.obj" and "*.ply" collect to "*.obj *.ply " and appear as
            // "(*.obj *.ply)".
            collection += QLatin1Char(' ');
        }
    }
    if (!collection.isEmpty())
        filters.prepend(Kvl::Resource::String::FILE_FORMAT_ALL_SUPPORTED_TEXT.toString() + QLatin1Char('(')
                        + collection.trimmed() + QLatin1Char(')'));
    return filters;
}

bool DocumentConverter::convert(const QString& source, const QString& target, const DocumentStatusHandler& handler,
                                const ConversionProgressHandler& progress)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile() || !sourceInfo.isReadable()) {
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("Cannot convert %1: it is not a readable file.").arg(source));
        return false;
    }
    // A target that does not exist yet passes; whether its folder can be written shows only when
    // the task makes its working folder there.
    const QFileInfo targetInfo(target);
    if (target.isEmpty() || (targetInfo.exists() && !targetInfo.isWritable())) {
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("Cannot convert %1: the target %2 cannot be written.").arg(source, target));
        return false;
    }
    // The lambda holds its own copies of the paths and callbacks, because the task can outlive
    // this call and the caller's arguments.
    return Mavix::Core::dispatchAsync(
        [source, target, handler, progress]() {
            const bool converted = ConvertIntoTargetGuarded(source, target, progress);
            if (handler)
                handler(converted ? Converted : ConversionFailed);
        },
        Mavix::Core::eQoSBackground);
}

} // namespace Kvl::Services
