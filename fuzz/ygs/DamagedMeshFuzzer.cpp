// The road a damaged scan takes, on arbitrary bytes: read as OBJ, PLY, STL or
// OFF (told by the content), written to a package and reopened, analysed,
// repaired, written and reopened again. Any input must end in a refusal with
// a reason or in a mesh that gets through the whole road; a crash, an abort,
// a hang, a runaway allocation or a mesh whose element status is unsound is a
// finding.
#include "tools/defect/MeshDefects.h"
#include "tools/defect/MeshRepair.h"

#include <Mavix/Core/Kernel.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;

// Bigger meshes say nothing new and only slow the fuzzer down.
constexpr size_t kMaxFaces = 20000;

QString ScratchFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mvx-damaged-fuzz-XXXXXX"));
    return folder.path();
}

bool StartsWithWord(std::string_view bytes, std::string_view word)
{
    size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    if (bytes.size() - i < word.size())
        return false;
    for (size_t k = 0; k < word.size(); ++k) {
        const char c = bytes[i + k];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != word[k])
            return false;
    }
    return true;
}

// The suffix a user's file of these bytes would have.
const wchar_t* SuffixOf(std::string_view bytes)
{
    if (StartsWithWord(bytes, "ply"))
        return L".ply";
    if (StartsWithWord(bytes, "off") || StartsWithWord(bytes, "coff") || StartsWithWord(bytes, "noff"))
        return L".off";
    if (StartsWithWord(bytes, "solid"))
        return L".stl";
    if (bytes.size() >= 84) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 80);
        const uint64_t count = uint64_t(b[0]) | uint64_t(b[1]) << 8 | uint64_t(b[2]) << 16 | uint64_t(b[3]) << 24;
        if (84 + 50 * count == bytes.size())
            return L".stl";
    }
    return L".obj";
}

[[noreturn]] void Finding(const char* what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

// Nothing live flagged deleted, and a compaction keeps every live element.
void CheckStatus(const QvmTriMesh& mesh, const char* where)
{
    size_t liveFaces = 0;
    for (const auto f : mesh.all_faces()) {
        if (mesh.status(f).deleted())
            continue;
        ++liveFaces;
        for (const auto h : mesh.fh_range(f))
            if (mesh.status(mesh.edge_handle(h)).deleted() || mesh.status(mesh.to_vertex_handle(h)).deleted())
                Finding(where);
    }
    QvmTriMesh compacted = mesh;
    compacted.garbage_collection();
    if (compacted.n_faces() != liveFaces)
        Finding(where);
}

// A written package must reopen, past the damage check, with the same faces.
void WriteAndReopen(const ModelData& model, const char* where)
{
    Mavix::IO::MeshIOService* service = Mavix::IO::GetMeshIOService();
    const std::wstring path = (ScratchFolder() + QStringLiteral("/road.qvm")).toStdWString();
    QDir(ScratchFolder()).remove(QStringLiteral("road.qvm"));
    const Mavix::IO::MeshStatus written = service->writePackage(model, path, {});
    if (written != Mavix::IO::eMeshSaved)
        return; // refused with a status: an empty mesh, say
    ModelData reopened;
    if (service->openPackage(path, reopened, {}) != Mavix::IO::eMeshLoaded)
        Finding(where);
    CheckStatus(reopened.mesh, where);
}

} // namespace

// Damaged input is the normal case here: only fatal records are worth the time.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Mavix::Core::LoggerSettings settings;
    settings.level = Mavix::Core::eLogFatal;
    Mavix::Core::Kernel::Instance().Logger()->Configure(settings);
    return 0;
}

// The package service leads OpenMesh's console streams into the log;
// OpenMesh drops the console targets it is unhooked from without freeing them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOpenMeshCore\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ModelData model;
    std::string error;
    const std::wstring name = std::wstring(L"/nonexistent-fuzz-input/damaged") + SuffixOf(bytes);
    if (!Mavix::IO::Formats::readMeshBytes(std::string(bytes), name, model, {}, error)) {
        if (error.empty())
            Finding("a refusal without a reason");
        return 0;
    }
    if (model.mesh.n_faces() > kMaxFaces)
        return 0;
    CheckStatus(model.mesh, "status after the read");
    WriteAndReopen(model, "package of the read mesh");

    Mavix::Graphics::DefectDetectionSettings settings;
    settings.skipMask = 0x54; // what the analysis command asks for
    const Mavix::Graphics::DefectAnalysis analysis = Mavix::Graphics::AnalyzeMesh(model.mesh, settings);
    if (!analysis.completed)
        Finding("an analysis that did not complete");
    if (analysis.defects.empty())
        return 0;
    const Mavix::Graphics::RepairResult repair =
        Mavix::Graphics::RepairMesh(model, analysis.defects, Mavix::Graphics::eFillSmooth);
    if (!repair.failed.empty() && repair.why.empty())
        Finding("a repair that failed without a reason");
    CheckStatus(model.mesh, "status after the repair");
    WriteAndReopen(model, "package of the repaired mesh");
    (void)Mavix::Graphics::AnalyzeMesh(model.mesh, settings);
    return 0;
}
