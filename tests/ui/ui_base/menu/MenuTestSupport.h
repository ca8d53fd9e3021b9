#pragma once

#include <ui_base/menu/MenuBuilder.h>
#include <ui_base/toolbar/QVMenuManager.h>

#include <QList>
#include <QMainWindow>
#include <QMenu>

// A main window that counts the calls of the slots menu items are bound to.
class CountingWindow : public QMainWindow {
    Q_OBJECT

public:
    int first = 0;
    int second = 0;
    int other = 0;

public slots:
    void OnFirst() { ++first; }
    void OnSecond() { ++second; }
    void OnOther() { ++other; }
};

// Opens the protected operations of the bar and records the menus whose
// native drop shadow it was asked to remove.
class TestMenuBar : public Kvl::UiBase::MenuBuilder {
    Q_OBJECT

public:
    using MenuBuilder::FindAction;
    using MenuBuilder::GetMainWindow;
    using MenuBuilder::MenuBuilder;
    using MenuBuilder::MenuManager;

    QList<QMenu*> shadowless;

protected:
    void RemoveNativeDropShadow(QMenu* menu) override
    {
        shadowless << menu;
        MenuBuilder::RemoveNativeDropShadow(menu);
    }
};
