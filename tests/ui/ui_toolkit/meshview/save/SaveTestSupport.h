/*
 * Lets the save tests watch what a save does to the window title and the recent-file list, and
 * lets them call save steps that the controller keeps protected. The recorders are handed to the
 * services as delegates and read by the test afterwards. Since parts of a save finish in work
 * queued for the main thread, a test calls Settle before it checks such results.
 */
#pragma once

#include "../support/DialogAnswerer.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmScene.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <app_service/service/MRUProtocol.h>
#include <app_service/service/documents/DocumentService.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QApplication>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>

namespace SaveTest {

using DialogAnswerer = MeshViewTest::DialogAnswerer;

// Keeps the window titles the services ask for.
class TitleRecorder : public Kvl::Services::ApplicationWindowProtocol {
public:
    // Appends without a lock, unlike the recorder below, so titles must be set on the thread that
    // reads them.
    void setMainWindowTitle(const QString& title) override { titles << title; }
    QStringList titles;
};

// Keeps the files announced as saved to the recent-file list, from any thread.
class SavedFilesRecorder : public Kvl::Services::MRUProtocol {
public:
    void fileSaved(const QString& path) override
    {
        QMutexLocker lock(&m_mutex);
        m_saved << path;
    }

    QStringList saved() const
    {
        QMutexLocker lock(&m_mutex);
        return m_saved;
    }

private:
    // Mutable so that the const reader can lock it too.
    mutable QMutex m_mutex;
    QStringList m_saved;
};

// Opens the protected save operations to the tests.
class TestController : public Kvl::UiToolkit::MeshViewController {
public:
    using MeshViewController::closeFileSynchronously;
    using MeshViewController::saveCompletionHandler;
    using MeshViewController::saveFileSynchronously;
    using MeshViewController::setIOInProgress;
};

// The first drain runs what is already queued, the wait turns the Qt event loop for timers and
// events, and the second drain runs what those have queued in turn.
inline void Settle(int ms = 60)
{
    Mavix::Core::Testing::drainMainQueue(2000);
    QTest::qWait(ms);
    Mavix::Core::Testing::drainMainQueue(2000);
}

} // namespace SaveTest
