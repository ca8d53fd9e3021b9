// Our side of the defect-analysis pairs that bench/platform/mesh_io/peer_pairs.sh
// runs against another program: one process opens a file and analyses it, as
// a person's defect analysis does.
//
//   mvx_ygs_defects_open <file>
//       the defect analysis as the analysis command runs it (no tunnel search)
//
// Prints one line with the seconds of the load and of the analysis. The tool
// is built from the analysis's own sources with the readers, not against the
// graphics system: loading that library's 160 dependencies would cost a small
// run more than its analysis.
#include "OpenToolSupport.h"
#include "YgsLog.h"
#include "tools/defect/MeshDefects.h"

#include <Mavix/Core/Kernel.h>

#include <cstdio>
#include <cstdlib>

using namespace Mavix;

namespace Mavix::Graphics {

// The analysis logs as the graphics system does; nothing here reports errors to a handler.
void YgsLog(int32_t severity, const std::wstring& text)
{
    Core::Kernel::Instance().Logger()->LogText(severity, L"[ygs] " + text);
}

} // namespace Mavix::Graphics

using Bench::Clock;
using Bench::SecondsSince;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    const auto start = Clock::now();
    IO::ModelData model;
    if (!Bench::LoadMesh(argv[1], model))
        return 1;
    const double load = SecondsSince(start);
    const auto analysisStart = Clock::now();
    Graphics::DefectDetectionSettings settings;
    settings.skipMask = 0x54;
    const Graphics::DefectAnalysis analysis = Graphics::AnalyzeMesh(model.mesh, settings);
    std::printf("defects load %.4f s, analysis %.4f s, %zu defects, %u parts\n", load, SecondsSince(analysisStart),
                analysis.defects.size(), analysis.parts);
    std::fflush(stdout);
    // The mesh is the system's to take back: freeing it page by page would be part of no analysis.
    std::_Exit(0);
}
