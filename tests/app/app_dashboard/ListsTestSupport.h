/*
 * Renders list items into images, builds the style options and mouse events they take, makes
 * scenes for them and answers the modal dialogs they open. Painting and CellOption use the same
 * cell, a rectangle of the item's SizeHint at the origin, so a point read from a painted image can
 * be passed straight to Mouse. Dialog answers have to be arranged before the action that opens the
 * dialog, because a modal dialog blocks its caller; the polling timer fires inside the dialog's
 * own event loop and presses the button there.
 */
#pragma once

#include <app_dashboard/DashboardThumbnailBase.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/scenedata/CachedSceneData.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTimer>

#include <functional>
#include <memory>

namespace Kvl::AppDashboard::Testing {

// Paints the item at the origin of an image of its size, on a dark ground.
inline QImage PaintItem(const DashboardThumbnailBase& item, QColor ground = QColor(43, 43, 46))
{
    QImage image(item.SizeHint(), QImage::Format_ARGB32);
    image.fill(ground);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), item.SizeHint());
    item.Paint(&painter, option);
    // Painting ends before the image is returned, as the image must not be moved or copied with a
    // painter still active on it.
    painter.end();
    return image;
}

inline QStyleOptionViewItem CellOption(const DashboardThumbnailBase& item)
{
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), item.SizeHint());
    return option;
}

inline std::unique_ptr<QMouseEvent> Mouse(QEvent::Type type, QPoint at)
{
    // Follows Qt's convention: a move names no button as its cause, and at a release the button is
    // no longer held. A press is therefore left and left, a release left and none, a move none and
    // none.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    return std::make_unique<QMouseEvent>(type, QPointF(at), QPointF(at), button, buttons, Qt::NoModifier);
}

// A cloud job's scene: a cloud id (may be empty), a task-independent id and
// creation parameters with the name (none when the name is null).
inline std::shared_ptr<Kvl::Services::CachedSceneData> CloudScene(const QString& id, const QString& taskId,
                                                                  const QString& name, qint64 meshSize = 0)
{
    auto scene = std::make_shared<Kvl::Services::CachedSceneData>();
    scene->SetId(id);
    scene->SetTaskIndependentId(taskId);
    // Tests for null and not for empty: a name of QString("") still gets creation parameters,
    // while QString() gets none and its meshSize is dropped.
    if (!name.isNull()) {
        auto params = QSharedPointer<Kvl::Services::MeshCreationTask::CreationParameters>::create();
        params->name = name;
        params->meshFileSize = meshSize;
        scene->AttachCreationParams(params);
    }
    return scene;
}

// Clicks the dialog's button with the text; an empty or unknown text closes it.
inline void Answer(Kvl::UiBase::TaskDialog* dialog, const QString& buttonText)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // Hidden buttons are skipped and the text has to match exactly, any shortcut ampersand
        // included. The first match is clicked and the function returns at once, since the click
        // may close the dialog.
        if (!buttonText.isEmpty() && button->isVisible() && button->text() == buttonText) {
            button->click();
            return;
        }
    }
    dialog->on_closebutton_clicked();
}

// Answers the next modal task dialogs, one answer each, in order; seenText
// collects their labels.
inline void AnswerNextDialogs(const QStringList& answers, QString* seenText = nullptr)
{
    // Has no parent and deletes itself when the last answer is used. It polls until then, so each
    // answer needs a dialog to come, and seenText has to live that long.
    auto* poll = new QTimer();
    auto next = std::make_shared<int>(0);
    auto last = std::make_shared<QPointer<Kvl::UiBase::TaskDialog>>();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answers, seenText, next, last] {
        auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(QApplication::activeModalWidget());
        // A dialog just answered may still be the active one at the next tick; it is passed over
        // so that it does not use up a second answer. The QPointer turns null when the dialog is
        // deleted, so a new dialog at the same address is not taken for the old one.
        if (dialog == nullptr || dialog == last->data())
            return;
        *last = dialog;
        if (seenText != nullptr) {
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                *seenText += label->text() + QLatin1Char('\n');
        }
        // With the answers "Yes" and "OK" the first dialog takes index 0 and the timer goes on;
        // the second takes index 1, and 2 >= 2 stops it. Past the end, value() gives an empty
        // text, which closes the dialog.
        const QString answer = answers.value((*next)++);
        if (*next >= answers.size()) {
            poll->stop();
            poll->deleteLater();
        }
        // Comes last, after the timer's bookkeeping, because a click can run further code and open
        // the next dialog before it returns.
        Answer(dialog, answer);
    });
    poll->start(10);
}

inline void AnswerNextDialog(const QString& buttonText, QString* seenText = nullptr)
{
    AnswerNextDialogs(QStringList{buttonText}, seenText);
}

inline QString ArtifactFolder()
{
    // KVL_ARTIFACT_DIR has to be defined by the build as a string literal. mkpath also succeeds
    // when the folder exists already.
    const QString folder = QStringLiteral(KVL_ARTIFACT_DIR);
    QDir().mkpath(folder);
    return folder;
}

} // namespace Kvl::AppDashboard::Testing
