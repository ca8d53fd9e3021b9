#pragma once

// The scanned bunny in a scene, and pixel checks shared by the display tests.
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/Color.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <memory>
#include <string>

namespace CaptureTest {

inline std::shared_ptr<Mavix::IO::ModelData> ReadBunny()
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    const QString path = QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply");
    if (!Mavix::IO::Formats::readMesh(path.toStdWString(), *data, {}, error))
        return nullptr;
    return data;
}

// A new scene holding the bunny as its main model; null when it does not read.
inline Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> BunnyScene()
{
    const auto data = ReadBunny();
    if (!data)
        return nullptr;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene());
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(data);
    if (!scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel))
        return nullptr;
    return scene;
}

inline QRgb ToRgb(const Mavix::Objects::Color3& c)
{
    return qRgb(qRound(c.r * 255), qRound(c.g * 255), qRound(c.b * 255));
}

inline int ColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Pixels of the rectangle that differ from `background` by more than `tolerance`.
inline double ShareUnlike(const QImage& image, const QRect& area, QRgb background, int tolerance)
{
    int unlike = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            unlike += ColourDistance(image.pixel(x, y), background) > tolerance ? 1 : 0;
    return double(unlike) / double(area.width() * area.height());
}

} // namespace CaptureTest
