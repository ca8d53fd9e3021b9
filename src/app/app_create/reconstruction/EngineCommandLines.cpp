/*
 * Turns a reconstruction project into a list of programs and one argument list for each. Folders
 * are worked out from where the application runs, EngineExecutablesFor lists the programs in run
 * order, and BuildStepArguments fills one '*'-separated template per program through FillTemplate.
 * The two lists are paired by index alone, so a step added to or moved in one must change in the
 * other too. The steps hand their work on through files in the working folder: dense.ply feeds
 * global.ply, and simplified.ply feeds remeshed.ply. Nothing here starts a program or keeps state
 * between calls.
 */
#include "EngineCommandLines.h"

#include "ReconstructionLog.h"

#include <Kvl/Platform/InstallLayout.h>

#include <QCoreApplication>
#include <QDir>

namespace Kvl::AppCreate {

namespace {

const QString kEngineFolderName = QStringLiteral("Reconstruction");

// Paths are joined with '/', which the engine reads on every platform; the
// folder itself is given in native form.
const char* const kStitch = "--stitch*%1/stitch.txt*--ifile*%1/images.txt*--stats*%1/stats.txt*--output*%1/stitch.pxi*";
const char* const kDecimateFull = "--decimate*10000*--output*%1/pkfile*--input*%1/stitch.pxi*";
const char* const kDecimateDraft = "--decimate*250*--output*%1/pkfile*--input*%1/stitch.pxi*";
const char* const kCameras = "--cams*%1/pkfile.cams*--points*%1/pkfile.ply*--output*%1*--gpu*";
const char* const kPairs =
    "--input*%1/pkfile.ply*--bbox*%1/bbox.txt*--views*%1/views.txt*--output*%1/pairs.txt*--coverage*0.8*";
const char* const kDense =
    "-m*0*--sampling*2*--bbox*%1/bbox.txt*--views*%1/views.txt*--pairs*%1/pairs.txt*--output*%1/dense.ply*";
const char* const kGlobal = "--input*%1/dense.ply*--sampling*2*--bbox*%1/bbox.txt*--views*%1/views.txt*--output*%1/"
                            "global.ply*--visib*%1/visib.ply*";
// The doubled '*' after --visib makes an empty part, which FillTemplate drops, so the flag and its
// path still come out as neighbouring arguments. %2 takes the project's surface value and %3 its
// resolution; the draft variant fixes both.
const char* const kRefineFull =
    "--input*%1/global.ply*--visib**%1/visib.ply*--pairs*%1/pairs.txt*-m*0*-M*3*--smooth*%2*--sampling*2*"
    "--subdivide*%3*--views*%1/views.txt*--output*%1/refined.ply*";
const char* const kRefineDraft =
    "--input*%1/global.ply*--visib**%1/visib.ply*--pairs*%1/pairs.txt*-m*1*-M*2*--smooth*10*--sampling*2*"
    "--subdivide*12*--views*%1/views.txt*--output*%1/refined.ply*";
const char* const kSimplifyDraft =
    "--tolerance*0.5*--input*%1/refined_1.ply*--output*%1/simplified.ply*--valenceMax*15*";
const char* const kSimplifyFull =
    "--tolerance*0.1*--input*%1/refined_0.ply*--output*%1/simplified.ply*--valenceMax*15*";
// %2 is the level in the mesh's file name, so level 2 reads refined_2.ply. The output name stays
// simplified.ply, which is what the remeshing step reads, so a retry needs no change in the later
// steps.
const char* const kSimplifyRetry =
    "--tolerance*0.1*--input*%1/refined_%2.ply*--output*%1/simplified.ply*--valenceMax*15*";
const char* const kRemesh = "-i*%1/simplified.ply*-o*%1/remeshed.ply*--flipInversedTriangles*140*"
                            "--flipObtuseTriangles*160*--mergeFlatTriangles*15*--flip3dObtuseTriangles*165*"
                            "--fixDegeneracies*--fixSharpEdges*110*--moderateValence*15*";
const char* const kPackage = "--input*%1/remeshed.ply*%1/pkfile.cams*--output*%1/%2.qvm*--size*%3*--photodir*%4*"
                             "--verbose*--stitch*%1/stitch.pxi*";
const char* const kSmartTexture =
    "%1/remeshed.ply*--tex_smooth*10*-m*0*-o*%1/smarttex.obj*--no_visibility*--tex_fill*128,128,128*"
    "--tex_size*8192*--atlas_only*--alpha_only*--one_uv_per_vertex*--views*%1/views.txt*--visib*%1/visib.ply*"
    "--base*%1";
// The two atlas templates differ only in --blur, placed before the same cameras file and mesh.
// They belong to two successive steps run by one program.
const char* const kAtlasBlurred = "--maxsize*8192*--blur*%1/pkfile.cams*%1/smarttex.obj*--photodir*%1*--base*%1";
const char* const kAtlas = "--maxsize*8192*%1/pkfile.cams*%1/smarttex.obj*--photodir*%1*--base*%1";
const char* const kConvert = "--input*%1/smarttex.obj*--output*%1/%2.qvm";
// Texture reprojection: the package's cameras into the cameras file, then the
// package writer on the package's own mesh.
const char* const kReprojectDecimate = "--decimate*10000*--output*%1/pkfile*--input*%1/stitch.pxi*";
// %5, the package's path, stands where the standard package step names remeshed.ply. The
// placeholders need not appear in numeric order.
const char* const kReprojectPackage =
    "--input*%5*%1/pkfile.cams*--output*%2*--size*%3*--photodir*%4*--verbose*--stitch*%1/stitch.pxi*";

// isFile matters beside isExecutable, because a folder can carry the execute permission too.
bool IsExecutable(const QFileInfo& program)
{
    return program.exists() && program.isFile() && program.isExecutable();
}

} // namespace

QString ProgramFolderFor(const QString& runningFolder)
{
    // An empty answer means no helper folder was found for this running folder; the running folder
    // itself is then used.
    const QString helpers = QString::fromStdWString(
        Kvl::Platform::InstallFolder(Kvl::Platform::EInstallFolder::eHelperPrograms, runningFolder.toStdWString()));
    return helpers.isEmpty() ? runningFolder : helpers;
}

QString EngineFolderFor(const QString& runningFolder)
{
    QDir folder(ProgramFolderFor(runningFolder));
    if (folder.exists(kEngineFolderName))
        return folder.filePath(kEngineFolderName);
    return folder.absolutePath();
}

QString ProgramFolder()
{
    // The application object has to exist by now, since Qt derives applicationDirPath from it.
    return ProgramFolderFor(QCoreApplication::applicationDirPath());
}

QString EngineFolder()
{
    return EngineFolderFor(QCoreApplication::applicationDirPath());
}

QList<QFileInfo> EngineExecutables(bool extended)
{
    return EngineExecutablesFor(QCoreApplication::applicationDirPath(), extended);
}

// The position in this list is the step's index, and the first nine are shared by both runs.
// kSimplificationStep (7) therefore means Z10A8.exe here and the simplification arguments in
// BuildStepArguments.
QList<QFileInfo> EngineExecutablesFor(const QString& runningFolder, bool extended)
{
    const QDir engine(EngineFolderFor(runningFolder));
    const QDir program(ProgramFolderFor(runningFolder));
    QList<QFileInfo> programs;
    for (const char* name : {"Z10A1.exe", "Z10A2.exe", "Z10A3.exe", "Z10A4.exe", "Z10A5.exe", "Z10A6.exe", "Z10A7.exe",
                             "Z10A8.exe", "Z10A9.exe"})
        programs.append(QFileInfo(engine.filePath(QLatin1String(name))));
    if (!extended) {
        programs.append(QFileInfo(program.filePath(QStringLiteral("Z10B1.exe"))));
        return programs;
    }
    programs.append(QFileInfo(engine.filePath(QStringLiteral("Z10B6.exe"))));
    programs.append(QFileInfo(engine.filePath(QStringLiteral("Z10B7.exe"))));
    // Listed twice on purpose of the pairing: this program runs both atlas steps, first with
    // --blur and then without. Removing the repeat would shift the converter onto the wrong
    // arguments.
    programs.append(QFileInfo(engine.filePath(QStringLiteral("Z10B7.exe"))));
    programs.append(QFileInfo(program.filePath(QStringLiteral("qvmconverter.exe"))));
    return programs;
}

QStringList FillTemplate(const QString& pattern, const QStringList& values)
{
    QStringList arguments;
    // Splitting comes before filling, so with "--size*%1" and the value "a*b" the result is
    // "--size" and "a*b", not three arguments.
    for (const QString& part : pattern.split(QLatin1Char('*'), Qt::SkipEmptyParts)) {
        QString filled;
        for (int i = 0; i < part.size(); ++i) {
            const QChar c = part.at(i);
            // Only one digit is read after '%': "%12" gives the first value followed by "2", so a
            // template can address at most nine values. A '%' at the end, "%0", or a number beyond
            // the values given stays as plain text.
            const int index = i + 1 < part.size() ? part.at(i + 1).digitValue() : -1;
            if (c == QLatin1Char('%') && index >= 1 && index <= values.size()) {
                filled += values.at(index - 1);
                ++i;
            } else
                filled += c;
        }
        if (!filled.isEmpty())
            arguments.append(filled);
    }
    return arguments;
}

QList<QStringList> BuildStepArguments(const LocalReconstructProject& project, const QString& workingFolder,
                                      bool extended)
{
    const QString folder = QDir::toNativeSeparators(workingFolder);
    // Quality 8 is treated as 7. The two flags below are not opposites: a quality other than 7, 8
    // or 9 gets the full decimation and simplification but the draft refinement.
    const int quality = project.quality == 8 ? 7 : project.quality;
    const bool draft = quality == 7;
    const bool full = quality == 9;
    const QStringList only{folder};

    QList<QStringList> steps;
    steps.append(FillTemplate(kStitch, only));
    steps.append(FillTemplate(draft ? kDecimateDraft : kDecimateFull, only));
    steps.append(FillTemplate(kCameras, only));
    steps.append(FillTemplate(kPairs, only));
    QStringList dense = FillTemplate(kDense, only);
    // Appended after filling, as an optional flag has no place in the fixed template.
    if (project.smartCrop)
        dense.append(QStringLiteral("--smartcrop"));
    steps.append(dense);
    steps.append(FillTemplate(kGlobal, only));
    steps.append(full ? FillTemplate(kRefineFull,
                                     {folder, QString::number(project.surface), QString::number(project.resolution)})
                      : FillTemplate(kRefineDraft, only));
    steps.append(FillTemplate(draft ? kSimplifyDraft : kSimplifyFull, only));
    steps.append(FillTemplate(kRemesh, only));
    if (!extended) {
        // With no photo folder set, the working folder is passed; an empty value would be dropped
        // by FillTemplate and --photodir would lose its argument.
        const QString photos = project.photoDir.isEmpty() ? folder : QDir::toNativeSeparators(project.photoDir);
        QStringList package =
            FillTemplate(kPackage, {folder, project.name, QString::number(project.packageSize), photos});
        if (!project.generateTextures)
            package.append(QStringLiteral("--convert"));
        if (draft)
            package.append(QStringLiteral("--draft"));
        steps.append(package);
        return steps;
    }
    // These four steps take the place of the single package step, so the extended run has 9 + 4 =
    // 13 lists against 9 + 1 = 10.
    steps.append(FillTemplate(kSmartTexture, only));
    steps.append(FillTemplate(kAtlasBlurred, only));
    steps.append(FillTemplate(kAtlas, only));
    steps.append(FillTemplate(kConvert, {folder, project.name}));
    return steps;
}

QList<QStringList> SimplificationRetryArguments(const QString& workingFolder)
{
    const QString folder = QDir::toNativeSeparators(workingFolder);
    QList<QStringList> retries;
    // Starts at 1 because level 0 is the input of the full simplification.
    for (int level = 1; level <= 3; ++level)
        retries.append(FillTemplate(kSimplifyRetry, {folder, QString::number(level)}));
    return retries;
}

QList<QStringList> ReprojectionArguments(const LocalReconstructProject& project, const QString& workingFolder)
{
    const QString folder = QDir::toNativeSeparators(workingFolder);
    // The decimation comes first, since it is given pkfile as its output and the package writer
    // reads pkfile.cams.
    return {FillTemplate(kReprojectDecimate, {folder}),
            FillTemplate(kReprojectPackage, {folder, project.resultPath, QString::number(project.packageSize),
                                             project.photoDir, project.packagePath})};
}

bool ValidateBinaries(bool firstOnly, QString* report, bool extended)
{
    // Stops at the first program that fails, so the report gains at most one line per call. The
    // text is appended, and what the caller already had in it stays.
    for (const QFileInfo& program : EngineExecutables(extended)) {
        if (!IsExecutable(program)) {
            KVL_RECON_LOG(Mavix::Core::eLogDebug, QStringLiteral("'%1' is missing!").arg(program.absoluteFilePath()));
            if (report != nullptr)
                *report += program.absoluteFilePath() + QStringLiteral(" is missing!\n");
            return false;
        }
        // Reached only once the first program has passed its check, so a true answer here still
        // vouches for that one.
        if (firstOnly)
            return true;
    }
    return true;
}

QString StepBaseName(const QFileInfo& program)
{
    // Empty parts are skipped, so a leading dot does not give an empty name: ".tool.exe" yields
    // "tool".
    const QStringList parts = program.fileName().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.first();
}

} // namespace Kvl::AppCreate
