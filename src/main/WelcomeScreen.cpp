/*
 * Fills a frameless tabbed dialog from its form and reports when it appears and goes. The
 * constructor loads the pictures, the mouse-control table and the links, then reads the "don't
 * show" box from the settings; the cross button writes that box back. Hiding can pass through
 * closeEvent, done or both, so the two share one flag: whichever comes first emits closed(), and
 * showEvent clears the flag for the next showing.
 */
#include "WelcomeScreen.h"

#include "ui_WelcomeScreen.h"

#include <common_util/ConfigKeys.h>

#include <QCloseEvent>
#include <QPixmap>
#include <QSettings>

namespace Kvl {

namespace {

constexpr int kCloseButtonRightGap = 11;
constexpr int kCloseButtonTop = 10;

} // namespace

WelcomeScreen::WelcomeScreen(QWidget* parent, const WelcomeContent& content)
    : QDialog(parent, Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::WelcomeScreen>())
{
    // Connects the form's buttons to the slots and signals named after them.
    m_ui->setupUi(this);
    ShowPicture(QStringLiteral(":/resources/images/ws_welcome.png"), m_ui->welcome_picture);
    ShowPicture(QStringLiteral(":/resources/images/ws_gettingstarted.png"), m_ui->getting_started_picture);
    ShowPicture(QStringLiteral(":/resources/images/ws_mousecontrols.png"), m_ui->mouse_controls_picture);
    m_ui->mouse_controls_text->setText(ControlsText(content.mouseControls));
    ShowLinks(content);
    PlaceCloseButton();

    QSettings settings;
    settings.beginGroup(Utilities::CFG_ELEM_GENERAL);
    m_ui->showatstartup_checkbox->setChecked(
        settings.value(Utilities::CFG_ELEM_DONT_SHOW_WELCOME_SCREEN, false).toBool());
    settings.endGroup();
    // Set after ShowLinks, which may have removed a tab, so the dialog opens on the first page
    // whatever tab the form names as current.
    m_ui->tabWidget->setCurrentIndex(0);
}

WelcomeScreen::~WelcomeScreen() = default;

QCheckBox* WelcomeScreen::DontShowAgainBox() const
{
    return m_ui->showatstartup_checkbox;
}

QToolButton* WelcomeScreen::CloseButton() const
{
    return m_ui->close_button;
}

QTabWidget* WelcomeScreen::Tabs() const
{
    return m_ui->tabWidget;
}

// Both texts are escaped, so an input such as "<" shows as a character instead of starting a tag.
// The two-argument arg() replaces in one pass, so a "%2" inside an input stays literal.
QString WelcomeScreen::ControlsText(const QVector<UiToolkit::ControlLine>& controls)
{
    QString text = QStringLiteral("<table cellspacing=\"6\">");
    for (const UiToolkit::ControlLine& line : controls)
        text += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(line.input.toHtmlEscaped(), line.action.toHtmlEscaped());
    return text + QStringLiteral("</table>");
}

// A page without its picture keeps its text; the picture replaces the text.
void WelcomeScreen::ShowPicture(const QString& picture, QLabel* label)
{
    const QPixmap pixmap(picture);
    if (pixmap.isNull())
        label->setVisible(!label->text().isEmpty());
    else
        label->setPixmap(pixmap);
}

void WelcomeScreen::ShowLinks(const WelcomeContent& content)
{
    m_ui->resources_button->setVisible(content.resourcesLink);
    m_ui->videos_button->setVisible(content.videosLink);
    m_ui->forum_button->setVisible(content.forumLink);
    // removeTab only takes the page out and doesn't delete it, so the form's pointers to the page
    // and its buttons stay valid.
    if (!content.resourcesLink && !content.videosLink && !content.forumLink)
        m_ui->tabWidget->removeTab(m_ui->tabWidget->indexOf(m_ui->getting_started_tab));
}

// The button is positioned by hand from the current width: with a dialog 600 wide and a button 24
// wide, x is 600 - 24 - 11 = 565. raise() keeps it above widgets it overlaps.
void WelcomeScreen::PlaceCloseButton()
{
    QToolButton* button = m_ui->close_button;
    button->move(width() - button->width() - kCloseButtonRightGap, kCloseButtonTop);
    button->raise();
}

void WelcomeScreen::on_close_button_clicked()
{
    QSettings settings;
    settings.beginGroup(Utilities::CFG_ELEM_GENERAL);
    // Stored before close(), so a listener to closed() already finds the new value.
    settings.setValue(Utilities::CFG_ELEM_DONT_SHOW_WELCOME_SCREEN, m_ui->showatstartup_checkbox->isChecked());
    settings.endGroup();
    close();
}

void WelcomeScreen::showEvent(QShowEvent*)
{
    m_closedAnnounced = false;
    emit shown();
}

void WelcomeScreen::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!m_closedAnnounced) {
        m_closedAnnounced = true;
        emit closed();
    }
}

void WelcomeScreen::done(int result)
{
    // The base class hides the dialog first, so listeners hear closed() once it is gone.
    QDialog::done(result);
    if (!m_closedAnnounced) {
        m_closedAnnounced = true;
        emit closed();
    }
}

void WelcomeScreen::resizeEvent(QResizeEvent* event)
{
    PlaceCloseButton();
    QDialog::resizeEvent(event);
}

} // namespace Kvl
