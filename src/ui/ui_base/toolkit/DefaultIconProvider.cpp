/*
 * Turns an icon name into a QIcon with a normal picture and, where one exists, an active one.
 * ResolvePath() maps name, state and type to a resource path, and both CreateIcon() forms feed
 * those paths to the PNG or the SVG code. The four-argument form also writes type and paths to the
 * target's dynamic properties. UpdateIconSize() for an action reads them back and rebuilds the
 * icon from its files, so it has an effect only after such a call. UpdateIconSize() for a bare
 * icon knows no paths and rescales the pixels it finds.
 */
#include "DefaultIconProvider.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSet>
#include <QVariant>
#include <QtDebug>

namespace Kvl::UiBase {

namespace {

const char* const kIconTypeProperty = "icon_type";
const char* const kNormalResourceProperty = "icon_normal_resource";
const char* const kActiveResourceProperty = "icon_active_resource";

// Same values as QIcon::Normal and QIcon::Active, which callers of ResolvePath() may pass.
constexpr int kNormalState = 0;
constexpr int kActiveState = 2;

// The size a request as large as any toolbar button gets; tells the size the
// icon was made at.
const QSize kProbeSize(300, 300);

QString extensionOf(EIconType type)
{
    switch (type) {
    case eIconTypePng: return QStringLiteral(".png");
    case eIconTypeSvg: return QStringLiteral(".svg");
    }
    // A type outside the enum has no extension. Since a string always ends with the empty string,
    // ResolvePath() then takes the name as a complete file name.
    return QString();
}

// What a name stands for under the prefix, for the warning.
QString prefixedName(const QString& name, const QString& extension)
{
    const QString base = DefaultIconProvider::ResourcePrefix + name;
    if (name.endsWith(extension, Qt::CaseInsensitive))
        return base;
    return base + QStringLiteral("_normal") + extension;
}

// The files the one-argument look-up tries: a drawing, then an image.
QString lookedFor(const QString& name)
{
    // "open.svg" gives a single path, while "open" gives ":/resources/images/open_normal.svg or
    // :/resources/images/open_normal.png".
    for (const EIconType type : {eIconTypeSvg, eIconTypePng}) {
        if (name.endsWith(extensionOf(type), Qt::CaseInsensitive))
            return DefaultIconProvider::ResourcePrefix + name;
    }
    return prefixedName(name, extensionOf(eIconTypeSvg)) + QStringLiteral(" or ")
           + prefixedName(name, extensionOf(eIconTypePng));
}

QSize currentIconSize(const QIcon& icon)
{
    // A pixmap icon is never enlarged, so the oversized request returns the stored size: a 24x24
    // image answers 24x24. An image larger than the probe is reported scaled down to fit it.
    const QSize normal = icon.actualSize(kProbeSize, QIcon::Normal);
    if (normal.width() > 0 && normal.height() > 0)
        return normal;
    return icon.actualSize(kProbeSize, QIcon::Active);
}

QPixmap scaledImage(const QString& path, const QSize& size)
{
    // The shape is kept, so the result can be smaller than asked on one side: a 32x16 image asked
    // for at 24x24 becomes 24x12.
    return QPixmap(path).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A pixmap icon lists the sizes of its images; a drawing has none, as it is
// drawn at whatever size is asked.
bool isScalable(const QIcon& icon)
{
    return !icon.isNull() && icon.availableSizes(QIcon::Normal, QIcon::Off).isEmpty()
           && icon.availableSizes(QIcon::Normal, QIcon::On).isEmpty();
}

// The drawings are added for both states: the SVG engine looks for the other
// mode's drawing of the asked state before it tries the other state.
QIcon scalableIcon(const QString& normalPath, const QString& activePath)
{
    QIcon icon;
    for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
        icon.addFile(normalPath, QSize(), QIcon::Normal, state);
        if (!activePath.isEmpty())
            icon.addFile(activePath, QSize(), QIcon::Active, state);
    }
    // An unreadable drawing leaves an icon that paints nothing.
    const QSize probe(16, 16);
    // The null icon tells CreateIcon() to go on to the PNG images.
    return icon.pixmap(probe).isNull() ? QIcon() : icon;
}

QIcon pixmapIcon(const QString& normalPath, const QString& activePath)
{
    QIcon icon;
    // addPixmap() ignores a null pixmap, so when no file can be read the icon stays null, which is
    // what the callers test before they warn.
    icon.addPixmap(QPixmap(normalPath), QIcon::Normal, QIcon::Off);
    if (!activePath.isEmpty())
        icon.addPixmap(QPixmap(activePath), QIcon::Active, QIcon::Off);
    return icon;
}

// Once per name: a toolbar asks for the same icon whenever it is built.
void warnUnresolved(const QString& name, const QString& looked)
{
    // The set is shared by all callers in the process, so the mutex guards both the test and the
    // insertion.
    static QMutex mutex;
    static QSet<QString> warned;
    QMutexLocker lock(&mutex);
    if (warned.contains(name))
        return;
    warned.insert(name);
    // The two-argument arg() fills both places in one pass, so a "%2" inside a name stays plain
    // text.
    qWarning().noquote()
        << QStringLiteral("Icon provider: no picture for the icon \"%1\" (looked for %2)").arg(name, looked);
}

} // namespace

const QString DefaultIconProvider::ResourcePrefix = QStringLiteral(":/resources/images/");

QString DefaultIconProvider::ResolvePath(const QString& name, int state, EIconType type, const QString& prefix)
{
    const QString extension = extensionOf(type);
    // A name with its extension is returned without a check that the file exists, and the state
    // plays no part: "open.png" gives the same path for normal and active.
    if (name.endsWith(extension, Qt::CaseInsensitive))
        return prefix + name;
    const QString suffix = state == kActiveState ? QStringLiteral("_active") : QStringLiteral("_normal");
    const QString candidate = prefix + name + suffix + extension;
    // "open" in the active state as PNG becomes ":/resources/images/open_active.png". The empty
    // answer for a missing file is how callers learn that there is no such picture.
    return QFile::exists(candidate) ? candidate : QString();
}

QPixmap DefaultIconProvider::RenderSvg(const QString& path, const QSize& size)
{
    QByteArray text;
    QFile file(path);
    // A file that cannot be opened leaves the text empty; the reader then fails and the code below
    // deals with it.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        text = file.readAll();
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    // If the file is unreadable, its own size is unknown too, so a (-1, -1) request ends in a null
    // pixmap rather than a transparent one.
    const QSize target = size == QSize(-1, -1) ? reader.size() : size;
    if (target.width() <= 0 || target.height() <= 0)
        return QPixmap();
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Must be set before read(), so that the drawing is rendered at the target size instead of
    // being scaled afterwards as pixels.
    reader.setScaledSize(target);
    const QImage rendered = reader.read();
    if (!rendered.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, rendered);
    }
    return QPixmap::fromImage(image);
}

QIcon DefaultIconProvider::CreateIcon(const QString& name, QObject* target, EIconType type, const QSize& size)
{
    const QString normalPath = ResolvePath(name, kNormalState, type);
    const QString activePath = ResolvePath(name, kActiveState, type);
    if (target) {
        // Recorded before the checks below, so the target knows its source even when an empty icon
        // is returned. An empty normal path makes UpdateIconSize() leave the action's icon alone.
        target->setProperty(kIconTypeProperty, static_cast<int>(type));
        target->setProperty(kNormalResourceProperty, normalPath);
        if (!activePath.isEmpty())
            target->setProperty(kActiveResourceProperty, activePath);
    }
    if (normalPath.isEmpty()) {
        warnUnresolved(name, prefixedName(name, extensionOf(type)));
        return QIcon();
    }
    QIcon icon;
    if (type == eIconTypePng) {
        icon = pixmapIcon(normalPath, activePath);
        if (icon.isNull())
            warnUnresolved(name, normalPath);
        return icon;
    }
    // No warning here, as the picture was found and only the size is missing. A target that is an
    // action can still get its icon through UpdateIconSize() with a real size.
    if (size.width() <= 0 || size.height() <= 0)
        return icon;
    icon.addPixmap(RenderSvg(normalPath, size), QIcon::Normal, QIcon::Off);
    if (!activePath.isEmpty())
        icon.addPixmap(RenderSvg(activePath, size), QIcon::Active, QIcon::Off);
    return icon;
}

QIcon DefaultIconProvider::CreateIcon(const QString& name)
{
    // A drawing first: it stays sharp at every size and pixel ratio.
    const QString normalSvg = ResolvePath(name, kNormalState, eIconTypeSvg);
    // "open.png" falls through here, because the SVG look-up turns it into "open.png_normal.svg",
    // and is then taken as it is by the PNG look-up.
    if (!normalSvg.isEmpty()) {
        const QIcon icon = scalableIcon(normalSvg, ResolvePath(name, kActiveState, eIconTypeSvg));
        if (!icon.isNull())
            return icon;
    }
    const QString normalPng = ResolvePath(name, kNormalState, eIconTypePng);
    const QIcon icon =
        normalPng.isEmpty() ? QIcon() : pixmapIcon(normalPng, ResolvePath(name, kActiveState, eIconTypePng));
    if (icon.isNull())
        warnUnresolved(name, lookedFor(name));
    return icon;
}

void DefaultIconProvider::UpdateIconSize(QAction* action, const QSize& size)
{
    if (!action)
        return;
    // An action without the property reads as 0, which is eIconTypePng; its path is then empty, so
    // it is left unchanged below.
    const int type = action->property(kIconTypeProperty).toInt();
    const QString normalPath = action->property(kNormalResourceProperty).toString();
    const QString activePath = action->property(kActiveResourceProperty).toString();
    // Anything but PNG is rendered as SVG, as in CreateIcon(). There is no size comparison on this
    // branch: each call draws again.
    if (type != eIconTypePng) {
        if (normalPath.isEmpty())
            return;
        QIcon icon;
        icon.addPixmap(RenderSvg(normalPath, size), QIcon::Normal, QIcon::Off);
        if (!activePath.isEmpty())
            icon.addPixmap(RenderSvg(activePath, size), QIcon::Active, QIcon::Off);
        action->setIcon(icon);
        return;
    }
    if (currentIconSize(action->icon()) == size || normalPath.isEmpty())
        return;
    QIcon icon;
    // Scaling starts from the file and not from the present icon, so repeated size changes do not
    // add up to a blurred image.
    icon.addPixmap(scaledImage(normalPath, size), QIcon::Normal, QIcon::Off);
    if (!activePath.isEmpty())
        icon.addPixmap(scaledImage(activePath, size), QIcon::Active, QIcon::Off);
    action->setIcon(icon);
}

QIcon DefaultIconProvider::UpdateIconSize(const QIcon& icon, const QSize& size)
{
    if (isScalable(icon))
        return icon;
    const QSize current = currentIconSize(icon);
    if (current == size)
        return icon;
    // The source is the icon's own largest picture within the probe size. Enlarging an icon that
    // was shrunk here before does not bring its detail back.
    const QPixmap normal = icon.pixmap(current, QIcon::Normal);
    if (normal.isNull())
        return icon;
    QIcon resized;
    resized.addPixmap(normal.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation), QIcon::Normal);
    // QIcon derives an active pixmap from the normal one on request; only an
    // active image of the icon's own is carried over.
    if (icon.availableSizes(QIcon::Active).isEmpty())
        return resized;
    const QPixmap active = icon.pixmap(current, QIcon::Active);
    if (!active.isNull())
        resized.addPixmap(active.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation), QIcon::Active);
    return resized;
}

} // namespace Kvl::UiBase
