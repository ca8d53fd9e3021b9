// The about box and the help pages built on it: what each form shows, and
// how the document is read.
#include <common_res/String.h>
#include <ui_toolkit/about/AboutBox.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace Kvl::UiToolkit {
namespace {

// Builds about boxes in their different forms and checks them through their child widgets, which
// PartsOf finds by object name and type. The tests therefore depend on those names and not on
// members of the box. Tests that read a document put their input into a temporary directory with
// WriteFile, pass its path to the box and then read the text view. Only the close button test
// shows its box; the others check the state that the constructor leaves.
struct SParts {
    QLabel* logo;
    QLabel* version;
    QLabel* title;
    QTextEdit* text;
};

// findChild returns null when no child has that name and type, so a renamed widget turns up here
// as a null pointer. The box owns the widgets, and the pointers are good only while it lives.
SParts PartsOf(AboutBox& box)
{
    return {box.findChild<QLabel*>(QStringLiteral("logoLabel")), box.findChild<QLabel*>(QStringLiteral("versionLabel")),
            box.findChild<QLabel*>(QStringLiteral("titleLabel")),
            box.findChild<QTextEdit*>(QStringLiteral("textView"))};
}

// The file is flushed and closed when it goes out of scope on return, so a box built afterwards
// reads all the bytes. The directory must outlive that box's reading, because QTemporaryDir
// deletes its contents when destroyed.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // EXPECT and not ASSERT, since ASSERT needs a function that returns void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(AboutBoxTest, EachFormShowsItsOwnHeading)
{
    struct SCase {
        const char* name;
        // A factory, because the forms use different constructors and each box should be built
        // inside the loop, under its own trace.
        std::function<std::unique_ptr<AboutBox>()> make;
        bool logo;
        bool version;
        bool title;
    };
    // The help forms must show their headings even when there is no page to read.
    const QString missing = QStringLiteral(":/no/such/page.htm");
    const SCase cases[] = {
        {"about box", [] { return std::make_unique<AboutBox>(QStringLiteral("1.2.3.4"), nullptr); }, true, true, false},
        {"about box without version", [] { return std::make_unique<AboutBox>(QString(), nullptr); }, true, false,
         false},
        {"help page", [&] { return std::make_unique<AboutBox>(QStringLiteral("Keys"), missing, false, nullptr); },
         false, false, true},
        {"help page with logo",
         [&] {
             return std::make_unique<AboutBox>(QStringLiteral("Keys"), missing, EDialogButtons_Ok, QList<SIconButton>{},
                                               nullptr);
         },
         true, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AboutBox> box = c.make();
        const SParts parts = PartsOf(*box);
        // A null part ends the whole test here, before the checks below would dereference it.
        ASSERT_TRUE(parts.logo && parts.version && parts.title && parts.text);
        // isHidden tells whether the label itself was hidden. isVisible would be false for each
        // label, because the box is never shown.
        EXPECT_EQ(!parts.logo->isHidden(), c.logo);
        EXPECT_EQ(!parts.version->isHidden(), c.version);
        EXPECT_EQ(!parts.title->isHidden(), c.title);
        // A hidden logo label must also carry no picture; a label without one gives a null pixmap.
        EXPECT_EQ(!parts.logo->pixmap(Qt::ReturnByValue).isNull(), c.logo);
    }
}

TEST(AboutBoxTest, ShowsTheVersionAfterItsLabel)
{
    AboutBox box(QStringLiteral("1.2.3.4"), nullptr);
    EXPECT_EQ(PartsOf(box).version->text(), Resource::String::PRODUCT_VERSION_LABEL_TEXT + QStringLiteral("1.2.3.4"));
}

TEST(AboutBoxTest, TheProductVersionIsTheBuiltVersion)
{
    // The macro must expand to a string literal, or QStringLiteral does not compile.
    EXPECT_EQ(AboutBox::ProductVersion(), QStringLiteral(KELVRA_EXPECTED_VERSION));
}

TEST(AboutBoxTest, ShowsTheNoticesOfTheShippedLibrariesAsPlainText)
{
    AboutBox box(AboutBox::ProductVersion(), nullptr);
    const QString text = PartsOf(box).text->toPlainText();
    for (const char* library : {"Qt 5", "OpenMesh", "Embree", "oneTBB", "nanoflann", "meshoptimizer", "FFmpeg",
                                "Xerces-C++", "zlib", "minizip", "libjpeg-turbo", "libpng"}) {
        // The search is case-sensitive, so the notices must spell each name as listed. A missing
        // name is printed and the loop goes on, so one run reports them all.
        EXPECT_TRUE(text.contains(QLatin1String(library))) << library;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Copyright")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Third-party software notices")));
}

TEST(AboutBoxTest, RendersAnHtmlPage)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("keys.htm"),
                                   "<html><body><table><tr><td><b>Ctrl+O</b></td><td>Open</td></tr></table>"
                                   "</body></html>");
    AboutBox box(QStringLiteral("Keys"), path, false, nullptr);
    const QString text = PartsOf(box).text->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Ctrl+O")));
    // Tags left in the plain text would mean that the page was set as text and not parsed as HTML.
    EXPECT_FALSE(text.contains(QStringLiteral("<b>")));
}

TEST(AboutBoxTest, AMissingOrOversizedDocumentLeavesAnEmptyReadOnlyView)
{
    QTemporaryDir dir;
    // One byte over the limit is the smallest size that must be refused.
    const QString huge =
        WriteFile(dir, QStringLiteral("huge.txt"), QByteArray(int(AboutBox::MAX_DOCUMENT_BYTES) + 1, 'x'));
    for (const QString& path : {QStringLiteral("/no/such/file.txt"), QString(), huge}) {
        SCOPED_TRACE(path.toStdString());
        AboutBox box(QStringLiteral("Keys"), path, false, nullptr);
        QTextEdit* view = PartsOf(box).text;
        EXPECT_TRUE(view->toPlainText().isEmpty());
        EXPECT_TRUE(view->isReadOnly());
        // The minimum size must hold without a document too, so that an empty view does not
        // collapse.
        EXPECT_GE(view->minimumWidth(), 600);
        EXPECT_GE(view->minimumHeight(), 300);
    }
}

TEST(AboutBoxTest, TheCloseButtonRejects)
{
    AboutBox box(QStringLiteral("1.0"), nullptr);
    box.show();
    auto* close = box.findChild<QPushButton*>(QStringLiteral("button1"));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_EQ(box.result(), QDialog::Rejected);
}

} // namespace
} // namespace Kvl::UiToolkit
