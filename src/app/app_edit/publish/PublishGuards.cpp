/*
 * Turns free text into a usable file name and compares a link with the gallery's address. Both
 * checks work on their arguments alone and keep no state.
 */
#include "PublishGuards.h"

#include <QStringList>

namespace Kvl::AppEdit {

namespace {

bool IsRefusedInFileNames(QChar c)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    // Besides the listed characters, control characters and DEL are refused.
    return c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c);
}

bool IsDeviceName(const QString& name)
{
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL")};
    const QString upper = name.toUpper();
    if (devices.contains(upper))
        return true;
    // The length must be exactly four, so "com1" matches and "COM10" does not.
    return upper.size() == 4 && (upper.startsWith(QStringLiteral("COM")) || upper.startsWith(QStringLiteral("LPT")))
           && upper.at(3).isDigit();
}

} // namespace

QString PublishGuards::FileNameFromTitle(const QString& title, const QString& fallback)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name.append(IsRefusedInFileNames(c) ? QChar('_') : c);
    // One pass can leave a new pair: "a....b" becomes "a..b" and only then "a.b", hence the loop.
    while (name.contains(QStringLiteral("..")))
        name.replace(QStringLiteral(".."), QStringLiteral("."));
    // Cut before trimming, so a dot or space left at the end by the cut is removed as well.
    name = name.left(kMaxFileNameLength);
    // Dots and spaces at either end make hidden files or names Windows trims.
    int begin = 0;
    int end = name.size();
    while (begin < end && (name.at(begin) == '.' || name.at(begin).isSpace()))
        ++begin;
    while (end > begin && (name.at(end - 1) == '.' || name.at(end - 1).isSpace()))
        --end;
    name = name.mid(begin, end - begin);
    if (name.isEmpty() || name.count(QChar('_')) == name.size())
        return fallback;
    if (IsDeviceName(name))
        name.append(QChar('_'));
    return name;
}

bool PublishGuards::IsGalleryLink(const QUrl& link, const QString& galleryBase)
{
    const QUrl gallery(galleryBase);
    if (!link.isValid() || !gallery.isValid() || link.host().isEmpty())
        return false;
    // Plain http only when the gallery itself is served so (a development server).
    const QString scheme = link.scheme().toLower();
    const bool plainGallery = gallery.scheme().toLower() == QLatin1String("http");
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && plainGallery))
        return false;
    if (!link.userInfo().isEmpty())
        return false;
    // Lets a link that spells out port 443 match an https gallery address that leaves it out.
    const auto defaultPort = [](const QUrl& url) {
        return url.scheme().toLower() == QLatin1String("https") ? 443 : 80;
    };
    return link.host().compare(gallery.host(), Qt::CaseInsensitive) == 0
           && link.port(defaultPort(link)) == gallery.port(defaultPort(gallery));
}

} // namespace Kvl::AppEdit
