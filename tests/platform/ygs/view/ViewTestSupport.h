#pragma once

// A scriptable selection tool, broadcast counters and mesh hashes shared by
// the viewport, selection and undo tests.
#include "../ScriptedSelectionTool.h"

#include <Mavix/Graphics/ISelectionTool.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>
#include <Mavix/Graphics/UndoRedoProtocol.h>
#include <Mavix/IO/ModelData.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <atomic>
#include <utility>
#include <vector>

namespace ViewTest {

using namespace Mavix::Graphics;

using YgsTest::ScriptedSelectionTool;

// Counts the broadcasts of a selection manager; register it synchronously.
class SelectionCounter : public SelectionIsolationProtocol {
public:
    void selectionModified(QvmSelectionManager*, bool hasSelection) override
    {
        ++selections;
        lastHasSelection = hasSelection;
    }
    void isolationModified(QvmSelectionManager*, bool isolated) override
    {
        ++isolations;
        lastIsolated = isolated;
    }
    std::atomic<int> selections{0};
    std::atomic<int> isolations{0};
    bool lastHasSelection = false;
    bool lastIsolated = false;
};

// Records the notifications of an undo manager; register it synchronously.
class UndoRecorder : public UndoRedoProtocol {
public:
    using Change = std::pair<uint64_t, uint64_t>;
    void undoStackChanged(uint64_t previous, uint64_t size) override { undo.emplace_back(previous, size); }
    void redoStackChanged(uint64_t previous, uint64_t size) override { redo.emplace_back(previous, size); }
    std::vector<Change> undo;
    std::vector<Change> redo;
};

// A digest of the mesh's points and faces.
inline QByteArray GeometryHash(const Mavix::IO::ModelData& data)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (auto vertex : data.mesh.vertices()) {
        const auto& p = data.mesh.point(vertex);
        hash.addData(reinterpret_cast<const char*>(p.data()), int(sizeof(float) * 3));
    }
    for (auto face : data.mesh.faces())
        for (auto vertex : data.mesh.fv_range(face)) {
            const int index = vertex.idx();
            hash.addData(reinterpret_cast<const char*>(&index), int(sizeof(index)));
        }
    return hash.result();
}

} // namespace ViewTest
