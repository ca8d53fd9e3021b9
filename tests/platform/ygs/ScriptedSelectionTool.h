#pragma once

// A selection tool whose result is a fixed list of faces, for the tests of
// the selection manager and of what isolation hides.
#include <Mavix/Graphics/ISelectionTool.h>

#include <utility>
#include <vector>

namespace YgsTest {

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

} // namespace YgsTest
