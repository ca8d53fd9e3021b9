#include "ui_InfoPanelForm.h"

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
    Ui::InfoPanelForm form;
    form.setupUi(panel);
    gridLayout = form.gridLayout;
    titleLabel = form.label;
    titleSpacer = form.titleSpacer;
    webView = form.richcontent_widget;
    moreFrame = form.more_frame;
    moreLayout = form.verticalLayout_2;
    moreButton = form.pushButton;
}

InfoPanel::InfoPanel(QWidget* parent) : InfoPanel(*new InfoPanelPrivate, parent) {}

InfoPanel::InfoPanel(InfoPanelPrivate& d, QWidget* parent) : QWidget(parent), d_ptr(&d)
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
    const int overhead = d->gridLayout->contentsMargins().top() + d->moreLayout->contentsMargins().top()
                         + d->titleLabel->height() + d->titleSpacer->sizeHint().height() + d->moreButton->height();
    setFixedHeight(overhead + height);
}

QWebView& InfoPanel::WebView()
{
    Q_D(InfoPanel);
    return *d->webView;
}

} // namespace UiBase
} // namespace Kvl
