#pragma once

#include <QDialog>

class QCheckBox;
class QTabWidget;
class QToolButton;

namespace Kvl {

// The frameless greeting dialog: a welcome page, links to learning resources
// and a picture of the mouse controls, above a "Don't show again" box that is
// stored when the user closes the dialog with its cross.
class WelcomeScreen : public QDialog {
    Q_OBJECT

public:
    explicit WelcomeScreen(QWidget* parent);
    ~WelcomeScreen() override;

    QCheckBox* DontShowAgainBox() const { return m_dontShowAgain; }
    QToolButton* CloseButton() const { return m_closeButton; }
    QTabWidget* Tabs() const { return m_tabs; }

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
    void BuildForm();
    QWidget* BuildPicturePage(const QString& name, const QString& picture, const QString& fallbackText);
    QWidget* BuildGettingStartedPage();
    void PlaceCloseButton();

    QTabWidget* m_tabs = nullptr;
    QCheckBox* m_dontShowAgain = nullptr;
    QToolButton* m_closeButton = nullptr;
    bool m_closedAnnounced = false;
};

} // namespace Kvl
