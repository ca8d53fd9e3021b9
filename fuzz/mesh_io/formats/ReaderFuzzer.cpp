// Feeds arbitrary bytes to one interchange-format reader (chosen at build
// time). Any input must end in true or in false with an error text; a crash,
// a hang or a runaway allocation is a finding.
#include "formats/FbxReader.h"
#include "formats/ObjReader.h"
#include "formats/OffReader.h"
#include "formats/PlyReader.h"
#include "formats/StlReader.h"

#include <Mavix/Core/Kernel.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace Mavix::IO;

// A folder that does not exist, so that referenced files are never found.
const std::wstring kInputPath = L"/nonexistent-fuzz-input/input";

bool readInput(std::string_view bytes, ModelData& model, std::string& error)
{
#if defined(MVX_FUZZ_FORMAT_obj)
    return Formats::ObjReader(Formats::ReadOptions()).read(bytes, kInputPath + L".obj", model, error);
#elif defined(MVX_FUZZ_FORMAT_off)
    return Formats::OffReader().read(bytes, kInputPath + L".off", model, error);
#elif defined(MVX_FUZZ_FORMAT_ply)
    // The point-cloud reading of scan projects goes through the same parser.
    ModelData points;
    std::string pointsError;
    if (!Formats::PlyReader(Formats::PlyReader::ePointsOnly).read(bytes, kInputPath + L".ply", points, pointsError)
        && pointsError.empty())
        std::abort();
    return Formats::PlyReader().read(bytes, kInputPath + L".ply", model, error);
#elif defined(MVX_FUZZ_FORMAT_stl)
    return Formats::StlReader(Formats::StlReader::eStlSniff).read(bytes, kInputPath + L".stl", model, error);
#elif defined(MVX_FUZZ_FORMAT_fbx)
    return Formats::FbxReader(Formats::ReadOptions()).read(bytes, kInputPath + L".fbx", model, error);
#else
#error "define MVX_FUZZ_FORMAT_<format>"
#endif
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Readers log repairs and missing files as warnings; at this rate they
    // would drown the fuzzer's own output.
    Mavix::Core::LoggerSettings quiet;
    quiet.level = Mavix::Core::eLogFatal;
    Mavix::Core::Kernel::Instance().Logger()->Configure(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ModelData model;
    std::string error;
    const bool ok = readInput(std::string_view(reinterpret_cast<const char*>(data), size), model, error);
    if (!ok && error.empty())
        std::abort(); // a failure must say why
    if (ok && model.mesh.n_faces() > 0 && model.mesh.n_vertices() == 0)
        std::abort();
    return 0;
}
