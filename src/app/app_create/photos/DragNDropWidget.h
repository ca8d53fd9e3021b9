#pragma once

#include <kvl_app_create_export.h>

#include <QStringList>
#include <QWidget>

#include <functional>

class QMimeData;

namespace Ui {
class DragNDropWidget;
}

namespace Kvl::AppCreate {

class CreateViewController;

// The photo page's empty state: a framed panel that takes dropped photos and
// folders, and opens the file dialog at a click anywhere on it. What it
// gathers goes out with LoadFiles; the project names and leaves out what it
// cannot use. It hides itself once it delivered files.
class KVL_APP_CREATE_EXPORT DragNDropWidget : public QWidget {
    Q_OBJECT

public:
    // Asks for photos; the chosen paths, empty when cancelled.
    using FileChooser = std::function<QStringList(QWidget* parent, const QString& startFolder)>;

    DragNDropWidget(CreateViewController* controller, QWidget* parent);
    ~DragNDropWidget() override;

    DragNDropWidget(const DragNDropWidget&) = delete;
    DragNDropWidget& operator=(const DragNDropWidget&) = delete;

    // True when files were chosen and LoadFiles went out.
    bool BrowseForFiles();
    // An empty chooser restores the file dialog.
    void SetFileChooser(FileChooser chooser);
    // The folder the next dialog opens in.
    static QString LastImageFolder();

    int GetLowerPhotoLimit() const { return m_lowerPhotoLimit; }
    int GetUpperPhotoLimit() const { return m_upperPhotoLimit; }
    void SetUpperPhotoLimit(int limit) { m_upperPhotoLimit = limit; }

    // The local files of a drag: files as they are, folders as the files
    // directly in them, by name; empty when it carries none.
    static QStringList DroppedPaths(const QMimeData* data);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void LoadFiles(const QStringList& filePaths);

private:
    void Deliver(const QStringList& paths);

    Ui::DragNDropWidget* m_ui;
    CreateViewController* m_controller;
    FileChooser m_chooser;
    int m_lowerPhotoLimit = 4;
    int m_upperPhotoLimit = 250;
};

} // namespace Kvl::AppCreate
