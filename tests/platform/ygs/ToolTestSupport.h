#pragma once

// A scene with one model for the tests of the mesh tools: run a tool on a
// selection of faces and check what undo and redo give back.
#include <Mavix/Graphics/ITool.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/FaceArrays.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace YgsTest {

// A mesh of the test data; null when it cannot be read.
inline std::shared_ptr<Mavix::IO::ModelData> ReadMesh(const char* name)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    const std::wstring path =
        QStringLiteral(KVL_TEST_DATA_DIR "/meshes/%1").arg(QString::fromLatin1(name)).toStdWString();
    if (!Mavix::IO::Formats::readMesh(path, *data, {}, error))
        return nullptr;
    return data;
}

inline size_t BoundaryHalfedges(const Mavix::IO::QvmTriMesh& mesh)
{
    size_t count = 0;
    for (auto h : mesh.halfedges())
        count += mesh.is_boundary(h) ? 1 : 0;
    return count;
}

// The faces whose centre lies left of x: a window over some of the mesh.
inline std::vector<uint32_t> FacesLeftOf(const Mavix::IO::ModelData& data, float x)
{
    std::vector<uint32_t> faces;
    for (auto f : data.mesh.faces()) {
        OpenMesh::Vec3f centre(0, 0, 0);
        for (auto v : data.mesh.fv_range(f))
            centre += data.mesh.point(v);
        if (centre[0] / 3.0f < x)
            faces.push_back(uint32_t(f.idx()));
    }
    return faces;
}

class ToolSceneTest : public testing::Test {
protected:
    void load(std::shared_ptr<Mavix::IO::ModelData> data)
    {
        ASSERT_TRUE(data);
        scene = new Mavix::Graphics::QvmScene();
        model = Mavix::Graphics::QvmModel::create(std::move(data));
        ASSERT_TRUE(scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel));
    }
    std::shared_ptr<Mavix::IO::ModelData> current() const { return model->snapshot(); }
    Mavix::IO::FaceArrays arrays() const { return Mavix::IO::FaceArraysOf(*current()); }
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> select(const std::vector<uint32_t>& faces) const
    {
        return Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>(
            new Mavix::Graphics::QvmSelectionSet({{model.get(), faces}}));
    }
    // The tool on the faces, or on no selection when there are none.
    int32_t run(Mavix::Graphics::ITool& tool, const std::vector<uint32_t>& faces) const
    {
        if (faces.empty())
            return tool.Execute(nullptr);
        Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> set = select(faces);
        return tool.Execute(set.get());
    }
    // The one edit since `before` undone to it and redone to what is there now.
    void expectUndoneAndRedone(const Mavix::IO::FaceArrays& before)
    {
        const Mavix::IO::FaceArrays after = arrays();
        Mavix::Graphics::UndoManager* undo = scene->undoManager();
        ASSERT_EQ(undo->undoCount(), 1u);
        ASSERT_TRUE(undo->undo());
        EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
        ASSERT_TRUE(undo->redo());
        EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), after));
    }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model;
};

} // namespace YgsTest
