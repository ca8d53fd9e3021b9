/*
 * Checks the registry functions by writing strings through them and reading them back, in part by
 * opening the INI files they leave behind. The fixture points XDG_CONFIG_HOME at a fresh temporary
 * folder before a test and puts the old setting back afterwards, so the store has to look the
 * variable up after SetUp has run. The hive decides which file a value lands in, and the view
 * decides whether an extra node stands in front of the path.
 */
#include "Kvl/Platform/Registry.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace Platform = Kvl::Platform;
using Platform::RegistryView;

namespace {

const std::wstring kProductKey = L"HKEY_LOCAL_MACHINE\\Software\\Ostrel\\Ostrel Kelvra\\R1.0\\ProductSpecific";
const std::wstring kUserKey = L"HKEY_CURRENT_USER\\Software\\Ostrel\\Ostrel Kelvra\\R1.0\\ProductSpecific";

// Every test gets its own configuration folder, so the user's real store is
// never touched and no test sees another's values.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(configHome.isValid());
        // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
        // whether it was set is kept apart for TearDown.
        hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    }

    void TearDown() override
    {
        if (hadConfigHome)
            qputenv("XDG_CONFIG_HOME", savedConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    // Folds the success flag and the output argument into one optional, so that a test can compare
    // a value or its absence in one step.
    static std::optional<std::wstring> read(const std::wstring& key, const std::wstring& name, RegistryView view)
    {
        // No test writes this text, so a read that reports success without filling the output
        // shows up as a mismatch.
        std::wstring value = L"untouched";
        if (!Platform::ReadRegistryString(key, name, value, view))
            return std::nullopt;
        return value;
    }

    QString storeFile(const char* name) const { return configHome.filePath(QStringLiteral("kvl-registry/") + name); }

    QTemporaryDir configHome;
    bool hadConfigHome = false;
    QByteArray savedConfigHome;
};

TEST_F(RegistryTest, WrittenValueReadsBack)
{
    // QSettings takes an unquoted comma in an INI file for a list separator, and the accented and
    // Chinese letters lie outside ASCII; the value has to come back whole all the same.
    const std::wstring value = L"1.0.4711 \u00E9t\u00E9, \u4E2D";
    ASSERT_TRUE(Platform::WriteRegistryString(kProductKey, L"Comment", value, RegistryView::View64));
    EXPECT_EQ(read(kProductKey, L"Comment", RegistryView::View64), value);
    EXPECT_TRUE(QFile::exists(storeFile("machine.ini")));
}

TEST_F(RegistryTest, OverwriteReplacesTheValue)
{
    ASSERT_TRUE(Platform::WriteRegistryString(kUserKey, L"Theme", L"dark", RegistryView::Default));
    ASSERT_TRUE(Platform::WriteRegistryString(kUserKey, L"Theme", L"light", RegistryView::Default));
    EXPECT_EQ(read(kUserKey, L"Theme", RegistryView::Default), L"light");
}

TEST_F(RegistryTest, ThirtyTwoAndSixtyFourBitViewsAreApart)
{
    ASSERT_TRUE(Platform::WriteRegistryString(kProductKey, L"Path", L"wide", RegistryView::View64));
    ASSERT_TRUE(Platform::WriteRegistryString(kProductKey, L"Path", L"narrow", RegistryView::View32));
    EXPECT_EQ(read(kProductKey, L"Path", RegistryView::View64), L"wide");
    EXPECT_EQ(read(kProductKey, L"Path", RegistryView::View32), L"narrow");
    // A 64-bit program's default view is the 64-bit one.
    EXPECT_EQ(read(kProductKey, L"Path", RegistryView::Default), L"wide");

    // The 32-bit keys live under the node Windows uses for them.
    QSettings store(storeFile("machine.ini"), QSettings::IniFormat);
    // QSettings separates groups with a slash, so the key path appears here with slashes for
    // backslashes and the value name as its last part.
    EXPECT_EQ(store.value(QStringLiteral("WOW6432Node/Software/Ostrel/Ostrel Kelvra/R1.0/ProductSpecific/Path")),
              QStringLiteral("narrow"));
    EXPECT_EQ(store.value(QStringLiteral("Software/Ostrel/Ostrel Kelvra/R1.0/ProductSpecific/Path")),
              QStringLiteral("wide"));
}

TEST_F(RegistryTest, MachineAndUserHivesAreApart)
{
    ASSERT_TRUE(Platform::WriteRegistryString(kProductKey, L"Owner", L"machine", RegistryView::View64));
    // Path and name match the machine value and the hive alone differs. Reading before the user
    // value exists shows that a lookup does not fall through to the machine hive.
    EXPECT_FALSE(read(kUserKey, L"Owner", RegistryView::View64).has_value());
    ASSERT_TRUE(Platform::WriteRegistryString(kUserKey, L"Owner", L"user", RegistryView::View64));
    EXPECT_EQ(read(kProductKey, L"Owner", RegistryView::View64), L"machine");
    EXPECT_EQ(read(kUserKey, L"Owner", RegistryView::View64), L"user");
    EXPECT_TRUE(QFile::exists(storeFile("user.ini")));
}

TEST_F(RegistryTest, HiveNamesAndSeparatorsAreNormalised)
{
    // The short lower-case hive name, the doubled separator and the trailing one must lead to the
    // same key as the plain spelling read below.
    ASSERT_TRUE(Platform::WriteRegistryString(L"hkcu\\Software\\\\Maker\\", L"Key", L"v", RegistryView::View64));
    EXPECT_EQ(read(L"HKEY_CURRENT_USER\\Software\\Maker", L"Key", RegistryView::View64), L"v");
}

TEST_F(RegistryTest, EmptyValueNameIsTheKeysDefault)
{
    ASSERT_TRUE(Platform::WriteRegistryString(kUserKey, L"", L"default value", RegistryView::View64));
    EXPECT_EQ(read(kUserKey, L"", RegistryView::View64), L"default value");
}

TEST_F(RegistryTest, MissingValueLeavesTheOutputAlone)
{
    EXPECT_FALSE(read(kProductKey, L"Absent", RegistryView::View64).has_value());
    std::wstring value = L"kept";
    // Called directly because read() drops its output argument on failure, and that argument is
    // what is checked here.
    EXPECT_FALSE(Platform::ReadRegistryString(kProductKey, L"Absent", value, RegistryView::View64));
    EXPECT_EQ(value, L"kept");
}

TEST_F(RegistryTest, InvalidKeyPathsAreRefused)
{
    // Among the refused paths are a hive with nothing below it, a path without a hive, and hives
    // other than those of the machine and the user.
    for (const std::wstring& key :
         {std::wstring(), std::wstring(L"HKEY_LOCAL_MACHINE"), std::wstring(L"HKEY_LOCAL_MACHINE\\\\"),
          std::wstring(L"Software\\Ostrel"), std::wstring(L"HKEY_CLASSES_ROOT\\Software\\Ostrel"),
          std::wstring(L"HKEY_USERS\\Software")}) {
        EXPECT_FALSE(Platform::WriteRegistryString(key, L"Name", L"value", RegistryView::View64))
            << QString::fromStdWString(key).toStdString();
        EXPECT_FALSE(read(key, L"Name", RegistryView::View64).has_value())
            << QString::fromStdWString(key).toStdString();
    }
    // A refused write must not leave even an empty store file behind.
    EXPECT_FALSE(QFile::exists(storeFile("machine.ini")));
}

TEST_F(RegistryTest, InstalledBuildVersionReadsTheInstallersValue)
{
    EXPECT_EQ(Platform::InstalledBuildVersion(), L"");
    // Only the 64-bit view counts.
    ASSERT_TRUE(Platform::WriteRegistryString(kProductKey, L"BuildVersion", L"1.0.0.99", RegistryView::View32));
    EXPECT_EQ(Platform::InstalledBuildVersion(), L"");
    // The 32-bit value stays in place, so the answer below shows that the 64-bit one is chosen
    // when both exist.
    ASSERT_TRUE(Platform::WriteRegistryString(kProductKey, L"BuildVersion", L"1.0.0.123", RegistryView::View64));
    EXPECT_EQ(Platform::InstalledBuildVersion(), L"1.0.0.123");
}

} // namespace
