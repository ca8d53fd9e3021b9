#include "QuadMeshTool.h"

#include "ExportOutput.h"
#include "MeshDecimation.h"
#include "QuadPairing.h"
#include "tools/edit/Subdivision.h"

#include <algorithm>

namespace Mavix::Graphics {

namespace {

// Beyond this a quad count is a mistake, not a wish: twice as many triangles
// would not fit in memory.
constexpr size_t kMaxQuads = 50000000;

} // namespace

QuadMeshTool::QuadMeshTool(QvmScene* scene) : ToolBase(EQvmToolKind::QuadMesh, scene) {}

QuadMeshTool::~QuadMeshTool()
{
    waitForIdle();
}

int32_t QuadMeshTool::onStart()
{
    if (m_target.empty())
        return eOpInvalidInput;
    if (ExportOutput::suffixOf(m_target) != L"obj") {
        ExportOutput::logWarning(L"quad meshes are written as OBJ only, not to " + m_target);
        return eOpNotSupported;
    }
    // Isotropic remeshing needs a geometry-processing library the build does
    // not have; engine 0 gives a quad mesh of the same size.
    if (m_engine == 1)
        ExportOutput::logWarning(L"quad engine 1 (isotropic remeshing) is not available; engine 0 is used");
    return eOpSuccess;
}

int32_t QuadMeshTool::doWork()
{
    const auto data = workingData();
    if (!data || data->mesh.n_faces() == 0)
        return eOpInvalidInput;
    IO::ModelData copy = *data;
    const size_t faces = copy.mesh.n_faces();
    const size_t quads = m_targetQuads > 0 ? size_t(m_targetQuads) : std::max<size_t>(1, faces / 4);
    if (quads > kMaxQuads) {
        ExportOutput::logWarning(L"a quad mesh of " + std::to_wstring(quads) + L" quads is refused");
        return eOpInvalidInput;
    }
    // Two triangles make a quad: a target above half the faces first splits
    // every face into four where it lies, as often as it takes.
    while (copy.mesh.n_faces() < 2 * quads) {
        const std::shared_ptr<IO::ModelData> finer = Subdivide(copy, {}, ESubdivision::Midpoint);
        if (!finer || finer->mesh.n_faces() <= copy.mesh.n_faces())
            return eOpInvalidInput;
        copy = std::move(*finer);
    }
    DecimationOptions options; // keeps the textures
    if (!decimateMeshToFaces(copy, 2 * quads, options).ok)
        return eOpInvalidInput;
    ExportOutput::toTargetFrame(copy, m_coordSysType, ExportOutput::worldToUCS(scene(), insideComposite(), *data));
    IO::Formats::WriteOptions writeOptions;
    writeOptions.yUp = m_yUp;
    writeOptions.quadFaces = int(pairTrianglesIntoQuads(copy));
    writeOptions.unit = copy.unit; // the file's numbers read in the model's unit
    return ExportOutput::writeMeshFile(copy, m_target, writeOptions);
}

} // namespace Mavix::Graphics
