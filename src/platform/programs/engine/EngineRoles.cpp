/*
 * Picks an engine step by the name the program was started under and runs it. RunEngine reduces
 * the program path to a role name, looks it up in a fixed table, parses the arguments against that
 * row's options and hands the result to the row's function, whose return value becomes the exit
 * code. What goes wrong before the step starts is reported as a usage failure.
 */
#include "EngineRoles.h"

#include "EngineSteps.h"

#include <QFileInfo>

#include <new>

namespace Kvl::Engine {

// Built on the first call and kept from then on, so the pointers FindRole returns stay valid. In a
// row, true after an option name means that it takes a value, the number is the most positional
// arguments allowed, and the last entry is the step.
const std::vector<EngineRole>& EngineRoles()
{
    // The options are those the callers' argument templates pass; a role
    // refuses every other option.
    static const std::vector<EngineRole> roles = {
        {"Z10A1", {{"--stitch", true}, {"--ifile", true}, {"--stats", true}, {"--output", true}}, 0, RunStitching},
        {"Z10A2", {{"--decimate", true}, {"--output", true}, {"--input", true}}, 0, RunStitchDecimation},
        {"Z10A3", {{"--cams", true}, {"--points", true}, {"--output", true}, {"--gpu", false}}, 0, RunBundleAdjustment},
        {"Z10A4",
         {{"--input", true}, {"--bbox", true}, {"--views", true}, {"--output", true}, {"--coverage", true}},
         0,
         RunPairSelection},
        {"Z10A5",
         {{"-m", true},
          {"--sampling", true},
          {"--bbox", true},
          {"--views", true},
          {"--pairs", true},
          {"--output", true},
          {"--smartcrop", false}},
         0,
         RunDenseStereo},
        {"Z10A6",
         {{"--input", true},
          {"--sampling", true},
          {"--bbox", true},
          {"--views", true},
          {"--output", true},
          {"--visib", true}},
         0,
         RunGlobalMesh},
        {"Z10A7",
         {{"--input", true},
          {"--visib", true},
          {"--pairs", true},
          {"-m", true},
          {"-M", true},
          {"--smooth", true},
          {"--sampling", true},
          {"--subdivide", true},
          {"--views", true},
          {"--output", true}},
         0,
         RunRefinement},
        {"Z10A8",
         {{"--tolerance", true}, {"--input", true}, {"--output", true}, {"--valenceMax", true}, {"--constraint", true}},
         0,
         RunSimplification},
        {"Z10A9",
         {{"-i", true},
          {"-o", true},
          {"--flipInversedTriangles", true},
          {"--flipObtuseTriangles", true},
          {"--mergeFlatTriangles", true},
          {"--flip3dObtuseTriangles", true},
          {"--fixDegeneracies", false},
          {"--fixSharpEdges", true},
          {"--moderateValence", true}},
         0,
         RunRemeshingCleanUp},
        {"Z10B1",
         {{"--input", true},
          {"--output", true},
          {"--size", true},
          {"--photodir", true},
          {"--verbose", false},
          {"--stitch", true},
          {"--convert", false},
          {"--draft", false}},
         1, // the cameras file
         RunPackageWriter},
        {"Z10B2", {{"--decimate", true}}, 1, RunPoseDecimation}, // the prepared stitch result ("pose")
        {"Z10B3",
         {{"--in", true}, {"--out", true}, {"--depth", true}, {"--density", false}, {"--verbose", false}},
         0,
         RunCoarsePoisson},
        {"Z10B4", {{"--in", true}, {"--out", true}, {"--trim", true}}, 0, RunTrimming},
        {"Z10B5", {{"--in", true}, {"--out", true}, {"-c", true}}, 0, RunComponentCleaning},
        {"Z10B6",
         {{"--tex_smooth", true},
          {"-m", true},
          {"-o", true},
          {"--no_visibility", false},
          {"--tex_fill", true},
          {"--tex_size", true},
          {"--atlas_only", false},
          {"--alpha_only", false},
          {"--one_uv_per_vertex", false},
          {"--views", true},
          {"--visib", true},
          {"--base", true}},
         1, // the mesh
         RunSmartAtlas},
        {"Z10B7",
         {{"--maxsize", true}, {"--blur", false}, {"--photodir", true}, {"--base", true}},
         2,
         RunAtlasTexturing},
        {"qvmconverter", {{"--input", true}, {"--output", true}}, 0, RunPackageConversion},
    };
    return roles;
}

// "/opt/engine/Z10B4.EXE" gives "Z10B4". No other suffix is removed, so a name with a different
// dot in it stays whole.
QString RoleNameOf(const QString& programPath)
{
    QString name = QFileInfo(programPath).fileName();
    if (name.endsWith(".exe", Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

// Ignores case, unlike the options of a role, which must match exactly.
const EngineRole* FindRole(const QString& name)
{
    for (const EngineRole& role : EngineRoles())
        if (name.compare(QLatin1String(role.name), Qt::CaseInsensitive) == 0)
            return &role;
    return nullptr;
}

// Each failure found here is printed and turned into an exit code, so the caller has only the
// number to pass on.
int RunEngine(const QString& programPath, const QStringList& arguments)
{
    const QString name = RoleNameOf(programPath);
    const EngineRole* role = FindRole(name);
    // Covers an unknown name as well as a row without a step. The line carries the name as it was
    // typed, since there may be no row to take it from; later messages use the table's spelling,
    // so "z10a1" reports as "[Z10A1]".
    if (!role || !role->run)
        return EngineRun(name, {}).Fail(eEngineUsage, "not available in this build");
    EngineArguments parsed;
    QString error;
    // Made before parsing and without arguments, because it reports both a parse failure and, in
    // the handler below, exhausted memory, when the step's own run is already gone.
    EngineRun usage(role->name, {});
    if (!parsed.Parse(arguments, role->options, role->maxPositional, error))
        return usage.Fail(eEngineUsage, error);
    // Only failed allocations are caught; other exceptions pass through to the caller. The run
    // handed to the step is a temporary that lasts until the step returns, so a step must not keep
    // a reference to it for later.
    try {
        return role->run(EngineRun(role->name, parsed));
    } catch (const std::bad_alloc&) {
        return usage.Fail(eEngineOutOfMemory, "out of memory");
    }
}

} // namespace Kvl::Engine
