// Our side of the defect-analysis pairs that bench/platform/mesh_io/peer_pairs.sh
// runs against another program: one process opens a file and analyses it, as
// a person's defect analysis does.
//
//   mvx_ygs_defects_open <file.ply>
//       the defect analysis as the analysis command runs it (no tunnel search)
//
// Prints one line with the seconds of the load and of the analysis and a
// digest of the defect list (kinds, ids, faces, vertices, centres, radii and
// normals), so that two builds can be shown to find the same. The tool is
// built from the analysis's own sources and the PLY reader's, not against the
// graphics system or the reading library: loading their dependencies would
// cost a small run a tenth of its time.
#include "OpenToolSupport.h"
#include "YgsLog.h"
#include "formats/PlyReader.h"
#include "package/OpenMeshLog.h"
#include "tools/defect/MeshDefects.h"

#include <Mavix/Core/Kernel.h>

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Mavix;

namespace Mavix::Graphics {

// The analysis logs as the graphics system does; nothing here reports errors to a handler.
void YgsLog(int32_t severity, const std::wstring& text)
{
    Core::Kernel::Instance().Logger()->LogText(severity, L"[ygs] " + text);
}

} // namespace Mavix::Graphics

namespace {

using Bench::Clock;
using Bench::SecondsSince;

// A PLY file opened as the program's open reads one.
bool LoadPly(const char* file, IO::ModelData& out)
{
    IO::Package::RouteOpenMeshOutput();
    const std::wstring path = QString::fromLocal8Bit(file).toStdWString();
    std::string error;
    if (!IO::Formats::PlyReader().readFile(path, out, error)) {
        std::fprintf(stderr, "opening %s failed: %s\n", file, error.c_str());
        return false;
    }
    IO::MatchAttributeStorage(out);
    out.sourcePath = path;
    return true;
}

// FNV-1a over the bytes of everything a defect says.
class Digest {
public:
    template<class T>
    void add(const T& value)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i)
            m_hash = (m_hash ^ bytes[i]) * 0x100000001b3ull;
    }
    template<class T>
    void addAll(const std::vector<T>& values)
    {
        add(values.size());
        for (const T& value : values)
            add(value);
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 0xcbf29ce484222325ull;
};

uint64_t DigestOf(const Objects::DefectList& defects)
{
    Digest digest;
    for (const Objects::Defect& d : defects) {
        digest.add(d.type);
        digest.add(d.id);
        digest.add(d.kind);
        digest.addAll(d.faces);
        digest.addAll(d.vertices);
        digest.add(d.edgeCount);
        digest.add(d.center);
        digest.add(d.radius);
        digest.add(d.normal);
    }
    return digest.value();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.ply>\n", argv[0]);
        return 2;
    }
    const auto start = Clock::now();
    IO::ModelData model;
    if (!LoadPly(argv[1], model))
        return 1;
    const double load = SecondsSince(start);
    const auto analysisStart = Clock::now();
    Graphics::DefectDetectionSettings settings;
    settings.skipMask = 0x54;
    const Graphics::DefectAnalysis analysis = Graphics::AnalyzeMesh(model.mesh, settings);
    const double seconds = SecondsSince(analysisStart);
    std::printf("defects load %.4f s, analysis %.4f s, %zu defects, %u parts, digest %016llx\n", load, seconds,
                analysis.defects.size(), analysis.parts, static_cast<unsigned long long>(DigestOf(analysis.defects)));
    std::fflush(stdout);
    // The mesh is the system's to take back: freeing it page by page would be part of no analysis.
    std::_Exit(0);
}
