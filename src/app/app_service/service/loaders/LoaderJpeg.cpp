#include "LoaderJpeg.h"

#include <app_service/service/scenedata/RawPhotoSceneData.h>
#include <common_res/String.h>

#include <QCoreApplication>

namespace Kvl::Services {

LoaderJpeg::LoaderJpeg()
    : LoaderMultiple(Resource::String::FILE_LOADER_JPG, Resource::String::FILE_EXTENSION_JPG, 4, 250)
{}

std::shared_ptr<Kvl::Data::ISceneData> LoaderJpeg::LoadFiles(const QStringList& files)
{
    if (files.isEmpty()) {
        emit LoadCompleted(eLoadFailed, {});
        return {};
    }
    auto scene = std::make_shared<Kvl::Data::RawPhotoSceneData>(files);
    // The receiver lives in the main thread: hand it an object of its own thread.
    if (QCoreApplication* application = QCoreApplication::instance())
        scene->moveToThread(application->thread());
    emit LoadCompleted(eLoadSucceeded, scene);
    return scene;
}

} // namespace Kvl::Services
