// The editing tools on large meshes: delete of half of a closed sphere of
// about 2 million triangles with undo and redo of it (targets: 150 ms, 100 ms
// each, undo memory at most 1.2 x the bytes of what was removed), and Loop
// subdivision of a 200 000-triangle sphere against OpenMesh's own Loop
// subdivider on the same mesh (target: at most 1.5 x its time). Each figure is
// the median of a few rounds; the ratios are printed with whether they hold.
//
// mvx_ygs_edit_bench [rounds, 5]; run it from a Release build.

#include "GraphicsBenchSupport.h"
#include "tools/edit/MeshEditTools.h"
#include "tools/edit/Subdivision.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/UndoManager.h>

#include <OpenMesh/Tools/Subdivider/Uniform/LoopT.hh>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;
using Mavix::IO::ModelData;
using Mesh = Mavix::IO::QvmTriMesh;

constexpr double kDeleteTargetMs = 150.0;
constexpr double kUndoTargetMs = 100.0;
constexpr double kMemoryTarget = 1.2;
constexpr double kSubdivisionTarget = 1.5;

double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char* Holds(bool holds)
{
    return holds ? "holds" : "MISSED";
}

bool BenchDelete(int rounds)
{
    std::shared_ptr<ModelData> sphere = GraphicsBench::MakeBumpySphere(1.0f, 1000, 1001);
    AutoPtr<QvmScene> scene(new QvmScene());
    AutoPtr<QvmModel> model = QvmModel::create(sphere);
    scene->addSceneItem(model.get(), eSceneItemModel);
    const size_t faces = sphere->mesh.n_faces();
    std::vector<uint32_t> half;
    for (auto f : sphere->mesh.faces()) {
        float x = 0;
        for (auto v : sphere->mesh.fv_range(f))
            x += sphere->mesh.point(v)[0];
        if (x < 0)
            half.push_back(uint32_t(f.idx()));
    }
    AutoPtr<QvmSelectionSet> selection(new QvmSelectionSet({{model.get(), half}}));
    std::vector<double> deletes, undos, redos;
    uint64_t memory = 0;
    size_t removedVertices = 0;
    for (int round = 0; round < rounds; ++round) {
        DeleteTool tool(scene.get(), nullptr);
        int32_t status = eOpFailed;
        deletes.push_back(Milliseconds([&] { status = tool.Execute(selection.get()); }));
        if (status != eOpSuccess) {
            std::printf("delete: failed with status %d\n", status);
            return false;
        }
        memory = scene->undoManager()->memoryUsed();
        removedVertices = sphere->mesh.n_vertices() - model->getVertexCount();
        undos.push_back(Milliseconds([&] { scene->undoManager()->undo(); }));
        redos.push_back(Milliseconds([&] { scene->undoManager()->redo(); }));
        scene->undoManager()->undo();
        scene->undoManager()->clear();
    }
    // The removed faces' corners and the removed vertices' positions: what
    // the mesh's arrays held of them.
    const double removedBytes =
        double(half.size()) * 3 * sizeof(uint32_t) + double(removedVertices) * 3 * sizeof(float);
    const double deleteMs = Median(deletes), undoMs = Median(undos), redoMs = Median(redos);
    const double memoryRatio = double(memory) / removedBytes;
    std::printf("delete of %zu of %zu faces: %.1f ms (target %.0f ms) %s\n", half.size(), faces, deleteMs,
                kDeleteTargetMs, Holds(deleteMs <= kDeleteTargetMs));
    std::printf("undo: %.1f ms, redo: %.1f ms (target %.0f ms each) %s\n", undoMs, redoMs, kUndoTargetMs,
                Holds(undoMs <= kUndoTargetMs && redoMs <= kUndoTargetMs));
    std::printf("undo memory: %.1f MB, %.3f x the %.1f MB removed (target %.1f x) %s\n", double(memory) / 1e6,
                memoryRatio, removedBytes / 1e6, kMemoryTarget, Holds(memoryRatio <= kMemoryTarget));
    return deleteMs <= kDeleteTargetMs && undoMs <= kUndoTargetMs && redoMs <= kUndoTargetMs
           && memoryRatio <= kMemoryTarget;
}

bool BenchSubdivision(int rounds)
{
    std::shared_ptr<ModelData> sphere = GraphicsBench::MakeBumpySphere(1.0f, 317, 317);
    std::vector<double> ours, theirs;
    size_t ourFaces = 0, theirFaces = 0;
    size_t maxValence = 0;
    for (auto v : sphere->mesh.vertices())
        maxValence = std::max<size_t>(maxValence, sphere->mesh.valence(v));
    for (int round = 0; round < rounds; ++round) {
        std::shared_ptr<ModelData> result;
        ours.push_back(Milliseconds([&] { result = Subdivide(*sphere, {}, ESubdivision::Loop); }));
        ourFaces = result ? result->mesh.n_faces() : 0;
        Mesh copy = sphere->mesh;
        theirs.push_back(Milliseconds([&] {
            OpenMesh::Subdivider::Uniform::LoopT<Mesh> loop;
            // Its weights come from a table by valence, by default up to 50;
            // the sphere's poles have one vertex per segment.
            loop.init_weights(maxValence + 1);
            loop.attach(copy);
            loop(1);
            loop.detach();
        }));
        theirFaces = copy.n_faces();
    }
    const double ratio = Median(ours) / Median(theirs);
    std::printf("Loop subdivision of %zu faces to %zu: %.1f ms; OpenMesh's Loop to %zu: %.1f ms; %.2f x (target at "
                "most %.1f x) %s\n",
                sphere->mesh.n_faces(), ourFaces, Median(ours), theirFaces, Median(theirs), ratio, kSubdivisionTarget,
                Holds(ratio <= kSubdivisionTarget && ourFaces == theirFaces));
    return ratio <= kSubdivisionTarget && ourFaces == theirFaces;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool deletion = BenchDelete(rounds);
    const bool subdivision = BenchSubdivision(rounds);
    return deletion && subdivision ? 0 : 1;
}
