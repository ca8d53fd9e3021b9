#include <ui_base/panel/InfoPanel.h>
#include <ui_base/panel/InfoPanelPrivate.h>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace Kvl {
namespace UiBase {

namespace {

const char* const kPanelStyleSheet =
    "QWidget#InfoPanel { border: none; background: transparent; }\n"
    "QLabel { font: 12px 'Arial'; color: rgb(96,96,96); }\n"
    "QPushButton { background: transparent; border: none; height: 38px; font: 16px 'Arial';"
    " color: rgba(0, 113, 188, 230); }\n"
    "QPushButton:hover { color: rgba(149, 196, 228, 255); }\n"
    "QPushButton:pressed { color: rgba(0, 113, 188, 230); }\n";

const char* const kTitleStyle = "font: bold 12px 'Arial'; color: rgb(64, 64, 64);";

const char* const kWebViewStyle =
    "QScrollBar:vertical { border: none; background: rgb(236, 236, 236); width: 15px; margin: 20px 0 20px 0; }\n"
    "QScrollBar::handle:vertical { background: rgb(230, 230, 230); min-height: 30px; }\n"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { border: none; background: transparent;"
    " height: 20px; }\n"
    "QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical { background: none; }\n"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }\n";

const QString kQrcPrefix = QStringLiteral("qrc://");

// The panel shows help text given by the program, nothing more: whatever page
// it holds may neither run code nor reach other places. These are the view's
// own settings; the process-wide ones are left alone.
void ApplySafeSettings(QWebView& view)
{
    QWebPage* page = view.page();
    QWebSettings* settings = page ? page->settings() : nullptr;
    if (!settings)
        return;
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebSettings::OfflineStorageDatabaseEnabled, false);
    settings->setAttribute(QWebSettings::OfflineWebApplicationCacheEnabled, false);
    settings->setAttribute(QWebSettings::AutoLoadImages, true);
    // A clicked link is reported through linkClicked instead of being
    // followed, so the view keeps the page it was given.
    page->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
}

bool IsWebAddress(const QString& contents)
{
    return contents.startsWith(QLatin1String("http://")) || contents.startsWith(QLatin1String("https://"));
}

bool IsLocalPage(const QString& contents)
{
    return contents.endsWith(QLatin1String("html")) || contents.endsWith(QLatin1String("htm"));
}

// "qrc://help/page.html" and "qrc:///help/page.html" both name the resource
// ":/help/page.html".
QUrl ResourceUrl(const QString& contents)
{
    QString path = contents.mid(kQrcPrefix.size());
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(QLatin1Char('/') + path);
    return url;
}

} // namespace

void InfoPanelPrivate::SetupUi(QWidget* panel)
{
    panel->setObjectName(QStringLiteral("InfoPanel"));
    panel->setWindowTitle(QStringLiteral("Information"));
    panel->setWindowModality(Qt::ApplicationModal);
    panel->resize(402, 104);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    panel->setStyleSheet(QString::fromLatin1(kPanelStyleSheet));

    gridLayout = new QGridLayout(panel);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 3, 0, 0);
    gridLayout->setSizeConstraint(QLayout::SetFixedSize);

    auto* all = new QVBoxLayout();
    all->setObjectName(QStringLiteral("vlayout_all"));
    all->setSpacing(0);
    all->setContentsMargins(0, 0, 0, 0);

    titleLabel = new QLabel(QStringLiteral("title"), panel);
    titleLabel->setObjectName(QStringLiteral("label"));
    titleLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    titleLabel->setMaximumHeight(20);
    titleLabel->setStyleSheet(QString::fromLatin1(kTitleStyle));
    titleLabel->setAlignment(Qt::AlignCenter);
    // Titles come from callers; never read them as markup.
    titleLabel->setTextFormat(Qt::PlainText);
    all->addWidget(titleLabel);

    titleSpacer = new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed);
    all->addItem(titleSpacer);

    webView = new QWebView(panel);
    webView->setObjectName(QStringLiteral("richcontent_widget"));
    webView->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    webView->setMinimumSize(0, 50);
    webView->setMaximumSize(400, 50);
    webView->setStyleSheet(QString::fromLatin1(kWebViewStyle));
    all->addWidget(webView, 1);

    moreFrame = new QFrame(panel);
    moreFrame->setObjectName(QStringLiteral("more_frame"));
    moreFrame->setFrameShape(QFrame::StyledPanel);
    moreFrame->setFrameShadow(QFrame::Raised);
    auto* frameGrid = new QGridLayout(moreFrame);
    frameGrid->setObjectName(QStringLiteral("gridLayout_2"));
    frameGrid->setSpacing(0);
    frameGrid->setContentsMargins(0, 0, 0, 0);
    moreLayout = new QVBoxLayout();
    moreLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    moreLayout->setSpacing(0);
    moreLayout->setContentsMargins(0, 3, 0, 0);
    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    buttonRow->setSpacing(0);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addItem(new QSpacerItem(40, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    moreButton = new QPushButton(QStringLiteral("More..."), moreFrame);
    moreButton->setObjectName(QStringLiteral("pushButton"));
    moreButton->setMaximumHeight(20);
    buttonRow->addWidget(moreButton);
    buttonRow->addItem(new QSpacerItem(40, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    moreLayout->addLayout(buttonRow);
    frameGrid->addLayout(moreLayout, 1, 0);
    all->addWidget(moreFrame);

    gridLayout->addLayout(all, 0, 0);
}

InfoPanel::InfoPanel(QWidget* parent)
    : InfoPanel(*new InfoPanelPrivate, parent)
{
}

InfoPanel::InfoPanel(InfoPanelPrivate& d, QWidget* parent)
    : QWidget(parent)
    , d_ptr(&d)
{
    Initialize();
}

InfoPanel::~InfoPanel() = default;

void InfoPanel::Initialize()
{
    Q_D(InfoPanel);
    d->SetupUi(this);
    ApplySafeSettings(*d->webView);
}

void InfoPanel::SetContents(const QString& title, const QString& contents)
{
    Q_D(InfoPanel);
    d->titleLabel->setText(title);
    // A caller may have given the view a page of its own: secure it before
    // anything is loaded into it.
    ApplySafeSettings(*d->webView);
    if (IsWebAddress(contents))
        d->webView->load(QUrl(contents));
    else if (contents.startsWith(kQrcPrefix))
        d->webView->setUrl(ResourceUrl(contents));
    else if (IsLocalPage(contents))
        d->webView->setUrl(QUrl::fromLocalFile(contents));
    else
        d->webView->setContent(contents.toUtf8(), QStringLiteral("text/html;charset=UTF-8"), QUrl());
}

void InfoPanel::SetWidth(int width)
{
    Q_D(InfoPanel);
    d->webView->setFixedWidth(width);
    setFixedWidth(width);
}

int InfoPanel::AutoContentHeight() const
{
    Q_D(const InfoPanel);
    if (!d->autoHeight)
        return MAX_CONTENT_HEIGHT;
    const QWebPage* page = d->webView->page();
    const QWebFrame* frame = page ? page->mainFrame() : nullptr;
    const int height = frame ? frame->contentsSize().height() : 0;
    return height > 0 ? height : MAX_CONTENT_HEIGHT;
}

void InfoPanel::SetContentHeight(int height)
{
    Q_D(InfoPanel);
    if (height <= 0)
        height = AutoContentHeight();
    height = qMin(height, static_cast<int>(MAX_CONTENT_HEIGHT));
    if (d->webView->height() == height)
        return;
    d->webView->setFixedHeight(height);
    const int overhead = d->gridLayout->contentsMargins().top() + d->moreLayout->contentsMargins().top() +
                         d->titleLabel->height() + d->titleSpacer->sizeHint().height() + d->moreButton->height();
    setFixedHeight(overhead + height);
}

QWebView& InfoPanel::WebView()
{
    Q_D(InfoPanel);
    return *d->webView;
}

} // namespace UiBase
} // namespace Kvl
