#pragma once

#include "../support/DialogAnswerer.h"

#include <ui_base/dialog/NotificationBar.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QApplication>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <memory>

namespace DocumentTest {

using DialogAnswerer = MeshViewTest::DialogAnswerer;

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
