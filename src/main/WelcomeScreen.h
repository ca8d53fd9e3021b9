#pragma once

#include <ui_toolkit/meshview/MeshViewControls.h>

#include <QDialog>
#include <QVector>

#include <memory>

class QCheckBox;
class QLabel;
class QTabWidget;
class QToolButton;

namespace Ui {
class WelcomeScreen;
}

namespace Kvl {

// What the welcome screen offers: the link buttons that have an address
// (the others are not shown; with none the links page goes) and the mouse
// controls as the mesh view's controller has them.
struct WelcomeContent {
    bool resourcesLink = false;
    bool videosLink = false;
    bool forumLink = false;
    QVector<UiToolkit::ControlLine> mouseControls;
};

// The frameless greeting dialog: a welcome page, links to learning resources
// and the mouse controls, above a "Don't show again" box that is stored when
// the user closes the dialog with its cross.
class WelcomeScreen : public QDialog {
    Q_OBJECT

public:
    WelcomeScreen(QWidget* parent, const WelcomeContent& content);
    ~WelcomeScreen() override;

    QCheckBox* DontShowAgainBox() const;
    QToolButton* CloseButton() const;
    QTabWidget* Tabs() const;

    // The controls as the mouse page lists them, one "input: action" a line.
    static QString ControlsText(const QVector<UiToolkit::ControlLine>& controls);

signals:
    void closed();
    void shown();
    void on_resources_button_clicked();
    void on_videos_button_clicked();
    void on_forum_button_clicked();

public slots:
    void on_close_button_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Escape and every other way of hiding the dialog end in here; the main
    // window hears closed() for each of them, so its frame never stays disabled.
    void done(int result) override;

private:
    void ShowPicture(const QString& picture, QLabel* label);
    void ShowLinks(const WelcomeContent& content);
    void PlaceCloseButton();

    std::unique_ptr<Ui::WelcomeScreen> m_ui;
    bool m_closedAnnounced = false;
};

} // namespace Kvl
