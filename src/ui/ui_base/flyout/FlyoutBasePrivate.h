/*
 * Keeps the working state of a flyout apart from its public class. The form object is created
 * together with this state and owned by it; the QPointer members own nothing and turn null when
 * their widget is destroyed.
 */
#pragma once

#include "ui_FlyoutBaseForm.h"

#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

class QToolButton;

namespace Kvl::UiBase {

class InfoPanel;

class FlyoutBasePrivate {
public:
    virtual ~FlyoutBasePrivate() = default;

    std::unique_ptr<Ui::FlyoutBaseForm> ui = std::make_unique<Ui::FlyoutBaseForm>();
    QWidget* mainPanel = nullptr;
    QWidget* advancedPanel = nullptr;
    InfoPanel* infoPanel = nullptr;
    QPixmap collapsePixmap;
    QPixmap expandPixmap;
    // A spacer item is no QObject, so its key cannot be guarded; it must not be dereferenced once
    // the item is deleted.
    QMap<QSpacerItem*, QSize> spacerSizes;
    bool cancelVisible = true;
    bool applyVisible = true;
    bool resetVisible = false;
    bool closeVisible = true;
    int savedLeft = 0;
    int savedTop = 0;
    int savedRight = 0;
    int savedBottom = 0;
    // Guarded: the docked information panel may be deleted by its owner.
    QPointer<QWidget> infoWidget;
    QPointer<QToolButton> toolButton;
    bool toggleApply = false;
    QString savedApplyText;
    // A default QPoint is (0, 0), itself a valid position, so a flag has to tell whether the point
    // counts.
    bool hasReferencePoint = false;
    QPoint referencePoint;
    QPoint referenceOffset;
    QPointer<QWidget> referenceWidget;
};

} // namespace Kvl::UiBase
