/*
 * Computes the interface's pixel sizes and makes its font families available. Each size getter
 * passes its nominal step to PixelSize, which adds the stored offset on request, then limits and
 * truncates; the text getters wrap that number as a style-sheet value. RegisterApplicationFonts is
 * a separate, static path that touches no Fonts object: it first registers the substitute
 * families, then looks for the main family in the font database and loads its files from a folder
 * if it is absent.
 */
#include "Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Kvl {
namespace Resource {

class FontsPrivate {
public:
    double sizeOffset = 0.0;
};

namespace {

struct FamilySubstitution {
    const char* family;
    const char* substitute;
};

// Families named by the interface texts and style sheets that many platforms
// lack, each with a metric-compatible stand-in, so that texts keep their width.
constexpr FamilySubstitution FamilySubstitutions[] = {
    {"Arial", "Liberation Sans"},
    {"Calibri", "Carlito"},
    {"Segoe UI", "Open Sans"},
};

const QString& MainFamily()
{
    static const QString family = QStringLiteral("Lato");
    return family;
}

const QString& MainFamilyInStyle()
{
    // The single quotes become part of the value, 'Lato'. It is built once, on first use, so the
    // returned reference stays valid afterwards.
    static const QString family = QStringLiteral("'%1'").arg(MainFamily());
    return family;
}

// Where the main family's font files are looked for when the font database
// does not know it (a fontconfig without the font package's configuration):
// the distribution's font package, a dependency of the program's package.
// The program ships no copy of its own.
QStringList MainFamilyFolders()
{
    return {QStringLiteral("/usr/share/fonts/truetype/lato")};
}

QString MainFamilyFileFilter()
{
    // Gives "Lato-*.ttf": the hyphen lets Lato-Bold.ttf through and keeps out a name such as
    // LatoX-Bold.ttf.
    return MainFamily() + QStringLiteral("-*.ttf");
}

bool IsFamilyKnown(const QString& family)
{
    return QFontDatabase().hasFamily(family);
}

void RegisterSubstitutions()
{
    for (const FamilySubstitution& substitution : FamilySubstitutions) {
        const QString substitute = QString::fromLatin1(substitution.substitute);
        // The substitution is registered even if the substitute is absent; that costs a warning
        // but does not change the result of RegisterApplicationFonts.
        QFont::insertSubstitution(QString::fromLatin1(substitution.family), substitute);
        if (!IsFamilyKnown(substitute)) {
            qWarning("Fonts: the font family \"%s\" that stands in for \"%s\" is not installed",
                     substitution.substitute, substitution.family);
        }
    }
}

int LoadFontFiles(const QString& folder)
{
    int loaded = 0;
    const QDir dir(folder);
    const QStringList files = dir.entryList({MainFamilyFileFilter()}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        const QString path = dir.filePath(file);
        // A negative id means failure; such a file is skipped and the others still count.
        if (QFontDatabase::addApplicationFont(path) < 0) {
            qWarning("Fonts: could not load the font file \"%s\"", qUtf8Printable(path));
            continue;
        }
        ++loaded;
    }
    return loaded;
}

bool MakeMainFamilyAvailable()
{
    if (IsFamilyKnown(MainFamily())) {
        return true;
    }
    const QStringList folders = MainFamilyFolders();
    for (const QString& folder : folders) {
        // A loaded file proves nothing about the family name it carries, so the database is asked
        // again before success is reported.
        if (LoadFontFiles(folder) > 0 && IsFamilyKnown(MainFamily())) {
            return true;
        }
    }
    qWarning("Fonts: the main font family \"%s\" is missing: it is not installed and no %s file could be "
             "loaded from %s",
             qUtf8Printable(MainFamily()), qUtf8Printable(MainFamilyFileFilter()),
             qUtf8Printable(folders.join(QStringLiteral(", "))));
    return false;
}

} // namespace

Fonts::Fonts() : d(std::make_unique<FontsPrivate>()) {}

// Copies the offset into a private object of its own, so two Fonts never share a setting.
// Declaring the copy operations also suppresses the implicit moves, so d is never left null.
Fonts::Fonts(const Fonts& other) : d(std::make_unique<FontsPrivate>(*other.d)) {}

Fonts& Fonts::operator=(const Fonts& other)
{
    *d = *other.d;
    return *this;
}

Fonts::~Fonts() = default;

bool Fonts::SetFontSizeOffset(double offset)
{
    // std::clamp would not limit a NaN, which would then reach the int conversion in PixelSize.
    if (!std::isfinite(offset)) {
        return false;
    }
    d->sizeOffset = offset;
    return true;
}

double Fonts::FontSizeOffset() const
{
    return d->sizeOffset;
}

int Fonts::FontPixelSize10Value(bool applyOffset, const QString&) const
{
    return PixelSize(10, applyOffset);
}

int Fonts::FontPixelSize11Value(bool applyOffset, const QString&) const
{
    return PixelSize(11, applyOffset);
}

int Fonts::FontPixelSize12Value(bool applyOffset, const QString&) const
{
    return PixelSize(12, applyOffset);
}

int Fonts::FontPixelSize16Value(bool applyOffset, const QString&) const
{
    return PixelSize(16, applyOffset);
}

int Fonts::FontPixelSize20Value(bool applyOffset, const QString&) const
{
    return PixelSize(20, applyOffset);
}

QString Fonts::FontPixelSize12Text(bool applyOffset, const QString&) const
{
    return PixelSizeText(12, applyOffset);
}

QString Fonts::FontPixelSize14Text(bool applyOffset, const QString&) const
{
    return PixelSizeText(14, applyOffset);
}

QString Fonts::FontPixelSize20Text(bool applyOffset, const QString&) const
{
    return PixelSizeText(20, applyOffset);
}

const QString& Fonts::MainFontFamily() const
{
    return MainFamily();
}

const QString& Fonts::MainFontFamilyInStyle() const
{
    return MainFamilyInStyle();
}

bool Fonts::RegisterApplicationFonts()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        qWarning("Fonts: the application fonts cannot be registered before a QGuiApplication exists");
        return false;
    }
    RegisterSubstitutions();
    return MakeMainFamilyAvailable();
}

int Fonts::PixelSize(int nominal, bool applyOffset) const
{
    // With an offset of 2.7, 12 gives 14.7 and then 14; with -3, 10 gives 7 and is raised to 10;
    // with 15, 20 gives 35 and is cut to 32.
    const double size = nominal + (applyOffset ? d->sizeOffset : 0.0);
    // Limiting before the truncation keeps huge offsets away from the
    // undefined double-to-int conversion; the result is the same.
    return static_cast<int>(std::clamp(size, double(MinimumPixelSize), double(MaximumPixelSize)));
}

QString Fonts::PixelSizeText(int nominal, bool applyOffset) const
{
    return QStringLiteral("%1px").arg(PixelSize(nominal, applyOffset));
}

} // namespace Resource
} // namespace Kvl
