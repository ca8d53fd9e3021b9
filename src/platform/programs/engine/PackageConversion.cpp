// qvmconverter: the smart-texturing OBJ (with its material and texture) into
// a package, through the application's own converter.

#include "EngineSteps.h"
#include "PendingOutput.h"

#include <QFileInfo>

#include <QvmConverterUtil.h>

namespace Kvl::Engine {

// The converter writes to a temporary path, and the output gets its real name only after the
// conversion has reported success.
int RunPackageConversion(const EngineRun& run)
{
    QString input, output;
    int code = eEngineSuccess;
    // RequiredPath sets `code` when it fails; the first path missing ends the check.
    if (!run.RequiredPath("--input", input, code) || !run.RequiredPath("--output", output, code))
        return code;
    // A missing input gets its own exit code, apart from a conversion that fails.
    if (!QFileInfo(input).isFile())
        return run.Fail(eEngineUnreadable, QString("the input \"%1\" is missing").arg(input));
    PendingOutput pending(output);
    std::wstring target = pending.TemporaryPath().toStdWString();
    // The input is passed as an absolute path, so it does not depend on how the converter resolves
    // relative ones.
    if (!QvmConverterUtil::createQVM(QFileInfo(input).absoluteFilePath().toStdWString(), L"", target,
                                     Ostrel::Veridane::Common::UT_Millimeter, 1.0f,
                                     Mavix::Objects::Vector3<float>(0, 0, 1), false))
        return run.Fail(
            eEngineFailed,
            QString("cannot convert \"%1\": %2").arg(input, QString::fromStdString(QvmConverterUtil::lastError())));
    QString error;
    if (!pending.Commit(error))
        return run.Fail(eEngineFailed, error);
    run.Progress(QString("wrote %1").arg(QFileInfo(output).fileName()));
    return eEngineSuccess;
}

} // namespace Kvl::Engine
