#pragma once

#include <Mavix/Core/Dispatch.h>
#include <Mavix/IO/MeshIOService.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace Kvl::AppDashboard::Testing {

// Runs the main queue until it is idle a moment.
inline void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 50) {
        Mavix::Core::Testing::drainMainQueue(1000);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Settles the main queue until `condition` holds; false after timeoutMs.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        Settle();
    }
    return true;
}

// The longest stretch between two turns of the GUI thread's event loop while it runs.
class GapMeter {
public:
    GapMeter()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_timer.start(5);
    }
    qint64 Longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

inline Kvl::Services::IConfigManager& Config()
{
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
}

inline void ClearRecentFiles()
{
    for (const Kvl::Services::MRUFile& file : Config().GetRecentFiles())
        Config().RemoveRecentFile(file.path);
}

// A mesh package in the folder, made from the cube and given a thumbnail of
// one colour; empty when it could not be made.
inline QString PackageWithThumbnail(const QDir& folder, const QString& name, const QColor& colour)
{
    Mavix::IO::ModelData model;
    const auto a = model.mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(0, 0, 0));
    const auto b = model.mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(1, 0, 0));
    const auto c = model.mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(0, 1, 0));
    model.mesh.add_face(a, b, c);
    QImage thumbnail(64, 48, QImage::Format_ARGB32);
    thumbnail.fill(colour);
    const QString png = folder.filePath(name + QStringLiteral(".png"));
    if (!thumbnail.save(png, "PNG"))
        return QString();
    const QString package = folder.filePath(name + QStringLiteral(".qvm"));
    const auto progress = [](Mavix::IO::MeshStatus, float) { return true; };
    if (Mavix::IO::GetMeshIOService()->writePackage(model, package.toStdWString(), progress) != Mavix::IO::eMeshSaved)
        return QString();
    if (!Mavix::IO::GetMeshIOService()->WriteThumbnailPNGFile(package.toStdWString(), png.toStdWString()))
        return QString();
    return package;
}

} // namespace Kvl::AppDashboard::Testing
