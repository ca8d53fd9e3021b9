// The program's pictures as a person meets them: every resource path the
// sources name opens, every command icon name the sources use draws in both
// its modes, and every command and button of the editor's panels shows a
// picture at the size its toolbar gives it.

#include "MainTestServices.h"

#include <common_util/ConfigKeys.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLibrary>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTest>

#include <KvlMainWindow.h>
#include <SampleDatasetsDialog.h>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Kvl::UiBase::CommandBase;
using Kvl::UiBase::CommandGroup;
using Kvl::UiBase::ToolButton;

const auto* const kServices = ::testing::AddGlobalTestEnvironment(new Kvl::TestSupport::MainServicesEnvironment);

// The app plug-ins the program loads bring pictures of their own, registered
// when their library loads, as the program's app manager loads them.
class AppPluginsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        for (const char* plugin : {KELVRA_SHIPPED_APPS}) {
            auto* library = new QLibrary(QString::fromUtf8(plugin)); // kept loaded for the whole run
            ASSERT_TRUE(library->load()) << library->errorString().toStdString();
        }
    }
};
const auto* const kPlugins = ::testing::AddGlobalTestEnvironment(new AppPluginsEnvironment);

// The tool panel's buttons are 34 pixels, their icons 24.
const QSize kToolPanelIconSize(24, 24);

// Visible: at least a fiftieth of the picture is more than half opaque.
bool HasVisiblePixels(const QImage& image)
{
    if (image.isNull())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            opaque += qAlpha(line[x]) > 127 ? 1 : 0;
    }
    return opaque * 50 >= argb.width() * argb.height();
}

QImage Picture(const QIcon& icon, const QSize& size, QIcon::Mode mode)
{
    return icon.pixmap(size, mode, QIcon::Off).toImage();
}

// Why the icon would show as a blank square; empty when it shows.
QString IconFault(const QIcon& icon, const QSize& size)
{
    if (icon.isNull())
        return QStringLiteral("no icon");
    if (!HasVisiblePixels(Picture(icon, size, QIcon::Normal)))
        return QStringLiteral("nothing visible at %1x%2").arg(size.width()).arg(size.height());
    if (!HasVisiblePixels(Picture(icon, size, QIcon::Active)))
        return QStringLiteral("nothing visible when active");
    return QString();
}

// Every file of the sources with one of the suffixes, read whole.
void ForEachSource(const QStringList& suffixes, const std::function<void(const QString&, const QString&)>& visit)
{
    QDirIterator it(QStringLiteral(KVL_SOURCE_DIR), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (std::none_of(suffixes.begin(), suffixes.end(), [&](const QString& s) { return path.endsWith(s); }))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            visit(path, QString::fromUtf8(file.readAll()));
    }
}

// Each path once, with the first source that names it.
QMap<QString, QString> NamedResources()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(:/(?:resources|ui_base)/[A-Za-z0-9_./@%-]+\.(?:png|svg|gif|jpg))"));
    QMap<QString, QString> found;
    ForEachSource({QStringLiteral(".cpp"), QStringLiteral(".h"), QStringLiteral(".ui"), QStringLiteral(".qss"),
                   QStringLiteral(".css")},
                  [&](const QString& source, const QString& text) {
                      auto matches = pattern.globalMatch(text);
                      while (matches.hasNext()) {
                          const QString path = matches.next().captured(0);
                          if (!found.contains(path))
                              found.insert(path, source);
                      }
                  });
    return found;
}

// The sample thumbnails are named by number; any other pattern is unknown.
QStringList Expanded(const QString& path)
{
    if (!path.contains(QLatin1Char('%')))
        return {path};
    if (!path.contains(QStringLiteral("thumbnail_sample_%1")))
        return {};
    QStringList paths;
    for (int number = 1; number <= Kvl::UiToolkit::SampleDatasetsDialog::SAMPLE_COUNT; ++number)
        paths << path.arg(number);
    return paths;
}

TEST(ProgramAssetsTest, EveryResourcePictureTheSourcesNameOpens)
{
    // Made as the program makes it, which registers the program's resources.
    Kvl::UiToolkit::SampleDatasetsDialog samples(nullptr);
    const QMap<QString, QString> named = NamedResources();
    // The title bar, flyouts, dialogs, cursors, welcome pictures and more.
    ASSERT_GE(named.size(), 40) << "the sources were not found under " KVL_SOURCE_DIR;
    QStringList faults;
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        const QStringList paths = Expanded(it.key());
        if (paths.isEmpty())
            faults << QStringLiteral("%1 (in %2): a pattern this test cannot expand").arg(it.key(), it.value());
        for (const QString& path : paths) {
            QImageReader reader(path);
            if (reader.read().isNull())
                faults << QStringLiteral("%1 (in %2): %3").arg(path, it.value(), reader.errorString());
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(ProgramAssetsTest, TheSampleThumbnailsFillTheirButtons)
{
    Kvl::UiToolkit::SampleDatasetsDialog samples(nullptr);
    for (int number = 1; number <= Kvl::UiToolkit::SampleDatasetsDialog::SAMPLE_COUNT; ++number) {
        SCOPED_TRACE(number);
        QPushButton* button = samples.ThumbnailButton(number);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->icon().actualSize(button->iconSize()), button->iconSize());
        EXPECT_TRUE(HasVisiblePixels(Picture(button->icon(), button->iconSize(), QIcon::Normal)));
    }
}

// The icon names of commands and bars: "tp_..." for the tool panel, "ap_..."
// for the action panel.
QSet<QString> NamedCommandIcons()
{
    static const QRegularExpression pattern(QStringLiteral(R"re(QStringLiteral\("((?:tp|ap)_[a-z0-9_]+)"\))re"));
    QSet<QString> found;
    ForEachSource({QStringLiteral(".cpp")}, [&](const QString&, const QString& text) {
        auto matches = pattern.globalMatch(text);
        while (matches.hasNext())
            found.insert(matches.next().captured(1));
    });
    return found;
}

TEST(ProgramAssetsTest, EveryCommandIconNameIsADrawingWithAnActiveColour)
{
    const QSet<QString> names = NamedCommandIcons();
    ASSERT_GE(names.size(), 20);
    QStringList faults;
    for (const QString& name : names) {
        const QIcon icon = Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(name);
        QString fault = IconFault(icon, kToolPanelIconSize);
        // A drawing has no image sizes of its own: it stays sharp at any size.
        if (fault.isEmpty() && !icon.availableSizes().isEmpty())
            fault = QStringLiteral("an image, not a drawing");
        if (fault.isEmpty()
            && Picture(icon, kToolPanelIconSize, QIcon::Active) == Picture(icon, kToolPanelIconSize, QIcon::Normal))
            fault = QStringLiteral("the active picture is the normal one");
        if (!fault.isEmpty())
            faults << name + QStringLiteral(": ") + fault;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

class EditorAssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings settings;
        settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
        settings.setValue(Kvl::Utilities::CFG_ELEM_DONT_SHOW_WELCOME_SCREEN, true);
        settings.endGroup();
        window = std::make_unique<Kvl::KvlMainWindow>();
        ASSERT_TRUE(window->Initialize());
        ASSERT_TRUE(window->showEditorView());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
    }

    void TearDown() override
    {
        window.reset();
        QApplication::processEvents();
        QSettings().remove(Kvl::Utilities::CFG_ELEM_GENERAL);
    }

    std::unique_ptr<Kvl::KvlMainWindow> window;
};

// Commands and bars, each group before what it holds.
void CollectCommands(const Kvl::UiBase::CommandBag& bag, QList<CommandBase*>& commands)
{
    for (const auto& entry : bag) {
        commands << entry.second.get();
        if (const auto* group = qobject_cast<const CommandGroup*>(entry.second.get()))
            CollectCommands(group->commandBag(), commands);
    }
}

QString NameOf(const QObject* object, const QString& text)
{
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(object->metaObject()->className()), text, object->objectName());
}

TEST_F(EditorAssetsTest, EveryCommandWithAButtonOrACaptionShowsAPicture)
{
    QList<CommandBase*> commands;
    const Kvl::UiBase::CmdMgr& manager = *window->Editor();
    CollectCommands(manager.commandBag(), commands);
    QStringList faults;
    int shown = 0;
    for (const CommandBase* command : commands) {
        // Commands with neither are reached by their keys alone: the panels'
        // own groups, attached bars, Escape, F5 and the cycling keys.
        if (command->toolButton() == nullptr && command->text().isEmpty())
            continue;
        ++shown;
        const QString fault = IconFault(command->icon(), kToolPanelIconSize);
        if (!fault.isEmpty())
            faults << NameOf(command, command->text()) + QStringLiteral(": ") + fault;
    }
    // Open, close, save, save as, the bars and their tools at least.
    EXPECT_GE(shown, 20);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EditorAssetsTest, EveryToolbarButtonShowsAPictureThatFitsIt)
{
    QStringList faults;
    int buttons = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* button = qobject_cast<ToolButton*>(widget);
        if (button == nullptr)
            continue;
        ++buttons;
        const QSize size = button->iconSize();
        QString fault = IconFault(button->icon(), size);
        if (fault.isEmpty() && (size.width() > button->width() || size.height() > button->height()))
            fault = QStringLiteral("its %1x%2 icon overflows the %3x%4 button")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(button->width())
                        .arg(button->height());
        if (!fault.isEmpty())
            faults << NameOf(button, button->toolTip()) + QStringLiteral(": ") + fault;
    }
    // The back button, the tool panel's bars and their tools.
    EXPECT_GE(buttons, 8);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EditorAssetsTest, TheWindowHasItsIcon)
{
    EXPECT_TRUE(HasVisiblePixels(Picture(window->windowIcon(), QSize(32, 32), QIcon::Normal)));
}

} // namespace
