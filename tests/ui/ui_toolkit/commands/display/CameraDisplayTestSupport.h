#pragma once

// Scenes whose model carries camera data: photo shots at known places.
#include "DisplayTestSupport.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace Kvl::UiToolkit::DisplayTest {

struct ShotPlace {
    const char* name;
    float x, y, z;   // where the camera stands
    bool calibrated; // its first frame marked "cf"
    bool hasImagePlane;
};

inline QByteArray CameraText(const std::vector<ShotPlace>& shots)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PELX v=\"1\">\n");
    int id = 1;
    for (const ShotPlace& shot : shots) {
        text +=
            QStringLiteral("<SHOT i=\"%1\" n=\"%2\" w=\"100\" h=\"100\">\n").arg(id++).arg(QLatin1String(shot.name));
        text += QStringLiteral(
                    "<CFRM fovx=\"60\"%1>\n<T x=\"%2\" y=\"%3\" z=\"%4\"/>\n<R x=\"0\" y=\"0\" z=\"0\"/>\n</CFRM>\n")
                    .arg(shot.calibrated ? QStringLiteral(" cf=\"1\"") : QString())
                    .arg(double(shot.x))
                    .arg(double(shot.y))
                    .arg(double(shot.z));
        if (shot.hasImagePlane)
            text += QStringLiteral("<IPLN/>\n");
        text += QStringLiteral("</SHOT>\n");
    }
    text += QStringLiteral("</PELX>\n");
    return text.toUtf8();
}

// The bunny with the cameras' text, as a package load leaves it.
inline Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> BunnyWithCameras(const std::vector<ShotPlace>& shots)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    if (!Mavix::IO::Formats::readMesh(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj").toStdWString(), *data, {},
                                      error))
        return nullptr;
    data->camerasPxi = CameraText(shots);
    return SceneOf(data);
}

// The same written as a package and opened again.
inline Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> BunnyPackageWithCameras(const std::vector<ShotPlace>& shots)
{
    Mavix::IO::ModelData data;
    std::string error;
    if (!Mavix::IO::Formats::readMesh(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj").toStdWString(), data, {},
                                      error))
        return nullptr;
    data.camerasPxi = CameraText(shots);
    return PackageScene(data);
}

} // namespace Kvl::UiToolkit::DisplayTest
