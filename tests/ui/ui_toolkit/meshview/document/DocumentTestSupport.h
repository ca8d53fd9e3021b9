#pragma once

#include "../support/DialogAnswerer.h"

#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <ui_base/dialog/NotificationBar.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

namespace DocumentTest {

using DialogAnswerer = MeshViewTest::DialogAnswerer;

// A flat grid of 2 x cells x cells triangles written straight as a package
// named <name>.qvm in the folder, large enough that reading it back takes a
// noticeable time; its canonical path.
inline QString GridPackage(const QString& folder, const QString& name, int cells)
{
    Mavix::IO::ModelData data;
    std::vector<Mavix::IO::QvmTriMesh::VertexHandle> vertices;
    vertices.reserve(size_t(cells + 1) * size_t(cells + 1));
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x)
            vertices.push_back(data.mesh.add_vertex({float(x), float(y), float((x * y) % 7) * 0.1f}));
    const auto at = [&](int x, int y) { return vertices[size_t(y) * size_t(cells + 1) + size_t(x)]; };
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            data.mesh.add_face(at(x, y), at(x + 1, y), at(x + 1, y + 1));
            data.mesh.add_face(at(x, y), at(x + 1, y + 1), at(x, y + 1));
        }
    }
    const QString package = QDir(folder).filePath(name + ".qvm");
    if (Mavix::IO::GetMeshIOService()->writePackage(data, package.toStdWString(), {}) != Mavix::IO::eMeshSaved)
        return QString();
    return QFileInfo(package).canonicalFilePath();
}

// Garbles a few bytes of the stored mesh arrays in the first third: their
// checksums fail, while the archive's directory at the end stays whole. The
// damaged bytes, or nothing for a file too small to damage so.
inline QByteArray Damage(const QString& package)
{
    QFile file(package);
    if (!file.open(QIODevice::ReadWrite))
        return QByteArray();
    QByteArray bytes = file.readAll();
    if (bytes.size() <= 4096)
        return QByteArray();
    for (int i = bytes.size() / 3; i < bytes.size() / 3 + 16; ++i)
        bytes[i] = char(0x5a);
    file.seek(0);
    file.write(bytes);
    return bytes;
}

// No notice is to be seen: a faded-out bar stays visible with nothing in
// it, so the opacity of what it holds tells.
inline bool NoticeFaded()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* bar = qobject_cast<Kvl::UiBase::NotificationBar*>(widget);
        if (!bar || !bar->isVisible())
            continue;
        for (const QWidget* child : bar->findChildren<QWidget*>()) {
            const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child->graphicsEffect());
            if (effect && effect->opacity() > 0.0)
                return false;
        }
    }
    return true;
}

// Opens the protected document operations to the tests.
class TestController : public Kvl::UiToolkit::MeshViewController {
public:
    using MeshViewController::openCompletionHandler;
    using MeshViewController::progressHandler;
    using MeshViewController::setIOInProgress;
};

} // namespace DocumentTest
