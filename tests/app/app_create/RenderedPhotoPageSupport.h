#pragma once

// For the display tests that take rendered photos through a local creation
// page on the X screen. The including target defines KVL_SCREEN_GRAB (the
// screen grabber) and KVL_ARTIFACT_DIR (where the pictures go).

#include "CreateTestSupport.h"

#include <app_create/pages/LocalCreateViewController.h>
#include <app_create/photos/PhotoPreview.h>
#include <app_create/photos/PhotoThumbnailLoader.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace Kvl::AppCreate::Testing {

// The folder's JPEG photos, by name, as absolute paths.
inline QStringList Jpegs(const QString& folder)
{
    QStringList paths;
    for (const QFileInfo& photo : QDir(folder).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name))
        paths << photo.absoluteFilePath();
    return paths;
}

// Everything in the folder, hidden entries too, by name.
inline QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

inline QRect OnScreen(const QWidget* widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// The X screen's picture of `area` (global coordinates), read from the root
// window, as `name`.png among the artifacts.
inline void GrabScreen(const QString& name, const QRect& area)
{
    Settle(300);
    QProcess grab;
    grab.start(QStringLiteral(KVL_SCREEN_GRAB), QStringList());
    ASSERT_TRUE(grab.waitForFinished(60000)) << "the screen grabber did not finish";
    ASSERT_EQ(grab.exitCode(), 0) << grab.readAllStandardError().constData();
    const QImage screen = QImage::fromData(grab.readAllStandardOutput(), "BMP");
    ASSERT_FALSE(screen.isNull());
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    EXPECT_TRUE(screen.copy(area).save(QDir(QStringLiteral(KVL_ARTIFACT_DIR)).filePath(name + ".png")));
}

// A local creation page shown at `at` on the screen, its project started
// (writing to `projectFolder` when one is given) and the photos added; it
// returns when every photo is listed with its picture.
inline void OpenLocalPhotoPage(CreateViewController*& controller, QPointer<QWidget>& view, const QPoint& at,
                               const QStringList& photos, const QString& projectFolder = QString())
{
    controller = new LocalCreateViewController();
    QString error;
    ASSERT_TRUE(InitializeCreatePage(*controller, view, error)) << error.toStdString();
    view->resize(1100, 760);
    view->move(at);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    view->activateWindow();
    auto* state = qobject_cast<MainState*>(controller->GetCurrentState());
    ASSERT_NE(state, nullptr);
    state->Start(QVariant(false));
    if (!projectFolder.isEmpty()) {
        ASSERT_TRUE(state->SetProjectFolder(projectFolder, error)) << error.toStdString();
    }
    ASSERT_TRUE(state->AddLocalPhotos(photos));
    ASSERT_TRUE(WaitFor([state] { return state->Step() == EWorkflowStep::eReady; }, 60000));
    auto* page = view->findChild<PhotoPreview*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->Loader()->WaitForFinished(60000));
    QTest::mouseMove(view, QPoint(5, 5));
    Settle(300);
}

} // namespace Kvl::AppCreate::Testing
