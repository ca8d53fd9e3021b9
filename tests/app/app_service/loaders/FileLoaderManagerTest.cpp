/*
 * Checks how FileLoaderManager picks a loader from a path, which loaders it registers and which
 * filter strings it builds for file dialogs. The tests use a freshly constructed manager without
 * calling Initialize first, so the built-in loaders must be there after construction. Most
 * expected lists are exact, so a new loader, extension or description has to be entered here as
 * well.
 */
#include <app_service/service/loaders/FileLoaderManager.h>
#include <app_service/service/loaders/IFileLoader.h>

#include <gtest/gtest.h>

using Kvl::Services::FileLoaderManager;
using Kvl::Services::IFileLoader;

namespace {

struct LoaderForFileCase {
    const char* path;
    const char* loader; // empty: none
};

class LoaderForFileTest : public ::testing::TestWithParam<LoaderForFileCase> {};

// No file is created for these paths, so the choice rests on the name alone.
TEST_P(LoaderForFileTest, FindsTheLoaderOfTheWholeSuffix)
{
    FileLoaderManager manager;
    const IFileLoader* loader = manager.GetLoaderForFile(QString::fromUtf8(GetParam().path));
    const QString expected = QString::fromUtf8(GetParam().loader);
    if (expected.isEmpty()) {
        EXPECT_EQ(loader, nullptr) << GetParam().path;
        return;
    }
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(loader, nullptr) << GetParam().path;
    EXPECT_EQ(loader->GetLoaderName(), expected);
}

// The rows also cover letter case ("b.STL", "m.Obj") and one loader with several extensions. In
// "m.qvm.bak" the last suffix is "bak", so the "qvm" before it must not count.
INSTANTIATE_TEST_SUITE_P(
    Paths, LoaderForFileTest,
    ::testing::Values(LoaderForFileCase{"/data/b.STL", "stl"}, LoaderForFileCase{"/data/b.stlb", "stl"},
                      LoaderForFileCase{"/data/b.stla", "stl"}, LoaderForFileCase{"/data/m.qvm", "qvm"},
                      LoaderForFileCase{"/data/m.Obj", "obj"}, LoaderForFileCase{"/data/m.ply", "ply"},
                      LoaderForFileCase{"/data/p.jpg", "jpg"}, LoaderForFileCase{"/data/p.qvp", "qvp"},
                      // Parts of an extension are not extensions.
                      LoaderForFileCase{"/data/p.jp", ""}, LoaderForFileCase{"/data/b.st", ""},
                      LoaderForFileCase{"/data/m.o", ""},
                      // Without a suffix nothing matches, whatever the path holds.
                      LoaderForFileCase{"/data/stl", ""}, LoaderForFileCase{"obj", ""}, LoaderForFileCase{"", ""},
                      LoaderForFileCase{"/data/m.qvm.bak", ""}));

TEST(FileLoaderManagerTest, RegistersTheBuiltInLoadersByName)
{
    FileLoaderManager manager;
    // QMap returns its keys sorted, so this list is alphabetical whatever the order of
    // registration.
    EXPECT_EQ(manager.GetLoaders().keys(), (QStringList{"jpg", "obj", "photoscene", "ply", "qvm", "qvp", "stl"}));
    EXPECT_EQ(manager.GetLoader(QString()), nullptr);
    EXPECT_EQ(manager.GetLoader(QStringLiteral("fbx")), nullptr);
    ASSERT_NE(manager.GetLoader(QStringLiteral("stl")), nullptr);
    EXPECT_EQ(manager.GetLoader(QStringLiteral("stl"))->GetExtensions(), (QStringList{"stl", "stlb", "stla"}));
}

TEST(FileLoaderManagerTest, InitializingAgainReplacesTheLoaders)
{
    FileLoaderManager manager;
    // Only the names are compared later. The pointers copied here must not be used after
    // Initialize, since the loaders they point to may be gone.
    const QMap<QString, IFileLoader*> before = manager.GetLoaders();
    EXPECT_TRUE(manager.Initialize());
    EXPECT_EQ(manager.GetLoaders().keys(), before.keys());
}

TEST(FileLoaderManagerTest, FiltersFollowTheGivenOrderWithTheCollectionFirst)
{
    FileLoaderManager manager;
    // The collection entry joins the extensions in the order of the given names: obj first, then
    // the three of stl.
    EXPECT_EQ(manager.GetFileFilters({"obj", "stl"}, true),
              (QStringList{"All Supported Files (*.obj *.stl *.stlb *.stla)", "OBJ Files (*.obj)",
                           "STL Files (*.stl *.stlb *.stla)"}));
    EXPECT_EQ(manager.GetFileFilters({"obj", "stl"}, false),
              (QStringList{"OBJ Files (*.obj)", "STL Files (*.stl *.stlb *.stla)"}));
}

TEST(FileLoaderManagerTest, FiltersSkipUnknownNamesSilently)
{
    FileLoaderManager manager;
    EXPECT_EQ(manager.GetFileFilters({"nothing", "ply"}, true),
              (QStringList{"All Supported Files (*.ply)", "PLY Files - mesh only (*.ply)"}));
    // With no known name left, the collection entry is dropped as well instead of being shown
    // empty.
    EXPECT_TRUE(manager.GetFileFilters({"nothing"}, true).isEmpty());
}

TEST(FileLoaderManagerTest, AllFiltersListEveryLoaderInNameOrder)
{
    FileLoaderManager manager;
    const QStringList filters = manager.GetAllFileFilters();
    // Fatal, so that at(6) below stays in range. Name order puts jpg at 0, obj at 1, photoscene at
    // 2 and stl at 6.
    ASSERT_EQ(filters.size(), 7);
    // The photo loader has no description.
    EXPECT_EQ(filters.at(0), " (*.jpg)");
    EXPECT_EQ(filters.at(1), "OBJ Files (*.obj)");
    // The cloud loader has one empty extension and no description.
    EXPECT_EQ(filters.at(2), " (*.)");
    EXPECT_EQ(filters.at(6), "STL Files (*.stl *.stlb *.stla)");
    for (const QString& filter : filters)
        EXPECT_FALSE(filter.startsWith("All Supported Files"));
}

} // namespace
