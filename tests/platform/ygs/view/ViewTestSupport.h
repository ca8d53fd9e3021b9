#pragma once

// A scriptable selection tool, broadcast counters and mesh hashes shared by
// the viewport, selection and undo tests.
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

// Reports a fixed list of faces as its result.
class ScriptedSelectionTool : public ISelectionTool {
public:
    explicit ScriptedSelectionTool(std::vector<uint32_t> faces = {}, ESelectionMode mode = eSelectionReplace)
        : m_faces(std::move(faces)), m_mode(mode)
    {}
    void setFaces(std::vector<uint32_t> faces) { m_faces = std::move(faces); }

    EQvmToolKind kind() const override { return EQvmToolKind::WindowSelection; }
    void Asyn(bool) override {}
    bool isAsyn() const override { return false; }
    int32_t StartOperation() override { return eOpSuccess; }
    int32_t DoOperation() override { return eOpSuccess; }
    int32_t EndOperation() override { return eOpSuccess; }
    int32_t OperationStatus() const override { return eOpSuccess; }
    int32_t Execute(QvmSelectionSet*) override { return eOpSuccess; }
    void setSelectionSet(QvmSelectionSet*) override {}
    void setSelectionMode(ESelectionMode mode) override { m_mode = mode; }
    ESelectionMode selectionMode() const override { return m_mode; }
    void setSelectionType(bool) override {}
    void paintAt(float, float) override {}
    bool hoverAt(float, float) override { return false; }
    void setSelectionColor(const Mavix::Objects::Color4&) override {}
    const std::vector<uint32_t>& selectedFaces() const override { return m_faces; }

private:
    std::vector<uint32_t> m_faces;
    ESelectionMode m_mode;
};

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
