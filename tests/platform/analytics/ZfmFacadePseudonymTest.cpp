#include <Qanto/ZfmFacade.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSettings>

#include <string>
#include <vector>

namespace {

Qanto::ZfmFacade& Facade()
{
    return Qanto::ZfmFacade::Instance();
}

QString PlainSha256(const std::wstring& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QString::fromStdWString(text).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Another installation: per-user settings of their own, under another
// organisation name, for as long as the object lives.
class OtherInstallation {
public:
    OtherInstallation() : m_organisation(QCoreApplication::organizationName())
    {
        QCoreApplication::setOrganizationName(m_organisation + QStringLiteral(" elsewhere"));
    }
    ~OtherInstallation()
    {
        QFile::remove(QSettings().fileName());
        QCoreApplication::setOrganizationName(m_organisation);
    }
    OtherInstallation(const OtherInstallation&) = delete;
    OtherInstallation& operator=(const OtherInstallation&) = delete;

private:
    QString m_organisation;
};

const std::vector<std::wstring> kIds{L"abc", L"ada.lovelace@example.org", L"j\u00fcrgen"};

TEST(ZfmFacadePseudonymTest, IsNotThePlainHash)
{
    for (const std::wstring& id : kIds) {
        const QString pseudonym = QString::fromStdWString(Facade().Pseudonym(id));
        EXPECT_EQ(pseudonym.size(), 64);
        EXPECT_NE(pseudonym, PlainSha256(id));
    }
}

TEST(ZfmFacadePseudonymTest, OneInstallationKeepsItsValues)
{
    const std::wstring first = Facade().Pseudonym(kIds[1]);
    Facade().Uninitialize();
    EXPECT_EQ(Facade().Pseudonym(kIds[1]), first);
    EXPECT_NE(Facade().Pseudonym(kIds[0]), first);
}

TEST(ZfmFacadePseudonymTest, AnotherInstallationGivesOtherValues)
{
    std::vector<std::wstring> here;
    for (const std::wstring& id : kIds)
        here.push_back(Facade().Pseudonym(id));
    {
        OtherInstallation elsewhere;
        for (size_t i = 0; i < kIds.size(); ++i)
            EXPECT_NE(Facade().Pseudonym(kIds[i]), here[i]);
    }
    for (size_t i = 0; i < kIds.size(); ++i)
        EXPECT_EQ(Facade().Pseudonym(kIds[i]), here[i]);
}

} // namespace
