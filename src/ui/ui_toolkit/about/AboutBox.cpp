/*
 * Fills a task dialog with an optional logo, a heading line and a document read from a Qt resource
 * or a file. Each constructor gives the base class a private part that carries the caller's
 * choices, then calls InitParams, which builds the content widget from that private part and loads
 * the document. SetDocument can later replace the text in the same view.
 */
#include "ui_toolkit/about/AboutBox.h"

#include "ui_AboutBoxContent.h"
#include "ui_toolkit/about/AboutBoxPrivate.h"

#include <Mavix/Objects/Util.h>
#include <common_res/String.h>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace Kvl::UiToolkit {

namespace Str = Kvl::Resource::String;

namespace {

// Runs inside the constructors' initializer lists, so the base class receives a private part whose
// fields are already set when InitParams reads them.
AboutBoxPrivate& MakePrivate(const QString& title, const QString& textResource, const QString& version, bool showLogo)
{
    auto* d = new AboutBoxPrivate;
    d->title = title;
    d->textResource = textResource;
    d->version = version;
    d->showLogo = showLogo;
    return *d;
}

} // namespace

const char* const AboutBox::LICENSES_RESOURCE = ":/resources/licenses.txt";
const char* const AboutBox::LOGO_RESOURCE = ":/resources/images/sys_kelvra_logo_large.png";

AboutBoxPrivate::AboutBoxPrivate() = default;
AboutBoxPrivate::~AboutBoxPrivate() = default;

// The title stays empty here, so an empty version leaves the box without any heading line.
AboutBox::AboutBox(const QString& version, QWidget* parent)
    : UiBase::TaskDialog(MakePrivate(QString(), QString::fromLatin1(LICENSES_RESOURCE), version, true), parent,
                         new QWidget, true, EDialogButtons_Close, EDialogIcon_NoIcon, {})
{
    // During construction this virtual call reaches AboutBox::InitParams, even when a subclass
    // overrides it.
    InitParams();
}

AboutBox::AboutBox(const QString& title, const QString& textResource, bool showLogo, QWidget* parent)
    : UiBase::TaskDialog(MakePrivate(title, textResource, QString(), showLogo), parent, new QWidget, true,
                         EDialogButtons_Close, EDialogIcon_NoIcon, {})
{
    InitParams();
}

AboutBox::AboutBox(const QString& title, const QString& textResource, EDialogButtons buttons,
                   const QList<SIconButton>& customButtons, QWidget* parent)
    : UiBase::TaskDialog(MakePrivate(title, textResource, QString(), true), parent, new QWidget, true, buttons,
                         EDialogIcon_NoIcon, customButtons)
{
    InitParams();
}

AboutBox::AboutBox(const QString& version, AboutBoxPrivate& dd, QWidget* parent)
    : UiBase::TaskDialog(dd, parent, new QWidget, true, EDialogButtons_Close, EDialogIcon_NoIcon, {})
{
    // Must be set before InitParams, which picks the heading line from it.
    dd.version = version;
    InitParams();
}

AboutBox::~AboutBox() = default;

// Returns an empty string when the query fails; passed to the constructor, that simply hides the
// version line.
QString AboutBox::ProductVersion()
{
    Mavix::Objects::Util::VersionInfo info{};
    if (Mavix::Objects::Util::QueryVersionInfo(info) != Mavix::Core::eQvmSuccess)
        return QString();
    return QString::fromStdWString(info.text);
}

AboutBoxPrivate* AboutBox::d_func()
{
    // The cast holds because every constructor hands the base an AboutBoxPrivate or a class
    // derived from it.
    return static_cast<AboutBoxPrivate*>(d.get());
}

void AboutBox::InitParams()
{
    AboutBoxPrivate* dd = d_func();
    QWidget* content = dd->widget;
    dd->content = std::make_unique<Ui::AboutBoxContent>();
    Ui::AboutBoxContent& ui = *dd->content;
    // Creates the labels, layout and text view; everything below uses them, so this has to come
    // first.
    ui.setupUi(content);

    ui.logoLabel->setVisible(dd->showLogo);
    if (dd->showLogo) {
        dd->logo = QPixmap(QString::fromLatin1(LOGO_RESOURCE));
        content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        ui.contentLayout->setAlignment(Qt::AlignTop);
        ui.logoLabel->setPixmap(dd->logo);
        ui.logoLabel->adjustSize();
    }

    // One heading line at most: the version wins over the title.
    const bool showVersion = !dd->version.isEmpty();
    const bool showTitle = !showVersion && !dd->title.isEmpty();
    ui.versionLabel->setVisible(showVersion);
    ui.titleLabel->setVisible(showTitle);
    if (showVersion) {
        ui.versionLabel->setText(Str::PRODUCT_VERSION_LABEL_TEXT + dd->version);
        ui.versionLabel->adjustSize();
    } else if (showTitle) {
        ui.titleLabel->setText(dd->title);
        ui.titleLabel->adjustSize();
    }

    // Loaded before the two size adjustments, so that they take the text into account.
    LoadDocument();
    content->adjustSize();
    adjustSize();
}

void AboutBox::SetDocument(const QString& text)
{
    AboutBoxPrivate* dd = d_func();
    dd->content->textView->setText(text);
    dd->widget->adjustSize();
    adjustSize();
}

// With an empty path, a missing or too large file or a failed open, the view keeps what setupUi
// gave it and no error is reported.
void AboutBox::LoadDocument()
{
    AboutBoxPrivate* dd = d_func();
    const QString& path = dd->textResource;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QFile file(path);
    // The size is checked before anything is read: 4194304 bytes still load, one more does not.
    if (file.size() > MAX_DOCUMENT_BYTES || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    // Has to precede readAll; otherwise the text would be decoded with the system's locale codec.
    stream.setCodec("UTF-8");
    // setText lets the view decide: an HTML page is rendered, notices stay plain.
    dd->content->textView->setText(stream.readAll());
}

} // namespace Kvl::UiToolkit
