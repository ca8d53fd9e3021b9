/*
 * Makes mesh scenes that carry a path but no geometry read from it; the subclasses share one
 * LoadFile and pass just their own texts to the base.
 */
#include "LoaderMesh.h"

#include <app_service/service/scenedata/MeshData.h>
#include <app_service/service/scenedata/MeshSceneData.h>
#include <common_res/String.h>

namespace Kvl::Services {

using namespace Kvl::Resource;

std::shared_ptr<Kvl::Data::ISceneData> LoaderMesh::LoadFile(const QString& path)
{
    auto scene = std::make_shared<Kvl::Data::MeshSceneData>();
    // The path goes to both the scene and its mesh data. It is not checked here, so eLoadSucceeded
    // does not prove that the file exists; eLoadFailed means the scene gave no editable mesh data.
    scene->SetFilePath(path);
    const std::shared_ptr<Kvl::Data::MeshData> mesh = scene->GetEditableMeshData();
    if (!mesh) {
        emit LoadCompleted(eLoadFailed, {});
        return {};
    }
    mesh->SetPath(path);
    emit LoadCompleted(eLoadSucceeded, scene);
    return scene;
}

LoaderQvm::LoaderQvm()
    : LoaderMesh(String::FILE_LOADER_QVM, String::FILE_EXTENSION_QVM, String::FILE_FORMAT_QVM_DESC_TEXT)
{}

LoaderOBJ::LoaderOBJ()
    : LoaderMesh(String::FILE_LOADER_OBJ, String::FILE_EXTENSION_OBJ, String::FILE_FORMAT_OBJ_DESC_TEXT)
{}

LoaderPLY::LoaderPLY()
    : LoaderMesh(String::FILE_LOADER_PLY, String::FILE_EXTENSION_PLY, String::FILE_FORMAT_PLY_DESC_TEXT)
{}

LoaderSTL::LoaderSTL()
    : LoaderMesh(String::FILE_LOADER_STL, String::FILE_EXTENSION_STL, String::FILE_FORMAT_STL_DESC_TEXT)
{}

} // namespace Kvl::Services
