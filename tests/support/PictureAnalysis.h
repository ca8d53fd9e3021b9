#pragma once

// Looking at screen pictures as a person does: where things of a colour are,
// how much of an area changed, how far something drawn extends.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVector>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Kvl::TestSupport {

// The largest difference of one colour channel between the two colours.
inline int ChannelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// A connected area of matching pixels.
struct Blob {
    QRect box;
    int pixels = 0;
};

// The connected areas (4-neighbours) of pixels that `match` accepts inside
// `area`, of at least `minPixels` pixels each, largest first.
template<class Match>
QVector<Blob> FindBlobs(const QImage& image, const QRect& area, Match match, int minPixels)
{
    const QRect clipped = area.intersected(image.rect());
    QVector<Blob> blobs;
    if (clipped.isEmpty())
        return blobs;
    const int width = clipped.width();
    std::vector<char> seen(size_t(width) * size_t(clipped.height()), 0);
    const auto index = [&](const QPoint& p) {
        return size_t(p.y() - clipped.top()) * width + (p.x() - clipped.left());
    };
    std::vector<QPoint> stack;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QPoint start(x, y);
            if (seen[index(start)] || !match(image.pixel(start)))
                continue;
            seen[index(start)] = 1;
            Blob blob{QRect(start, start), 0};
            stack.assign(1, start);
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++blob.pixels;
                blob.box |= QRect(p, p);
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint next = p + step;
                    if (!clipped.contains(next) || seen[index(next)])
                        continue;
                    seen[index(next)] = 1;
                    if (match(image.pixel(next)))
                        stack.push_back(next);
                }
            }
            if (blob.pixels >= minPixels)
                blobs.append(blob);
        }
    }
    std::sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) { return a.pixels > b.pixels; });
    return blobs;
}

// Share of the area's pixels that `match` accepts; 0 for an area off the picture.
template<class Match>
double ShareMatching(const QImage& image, const QRect& area, Match match)
{
    const QRect clipped = area.intersected(image.rect());
    if (clipped.isEmpty())
        return 0.0;
    qint64 matching = 0;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            matching += match(image.pixel(x, y)) ? 1 : 0;
    return double(matching) / (qint64(clipped.width()) * clipped.height());
}

// The smallest rectangle holding every pixel of the area that `match` accepts; null when none does.
template<class Match>
QRect ExtentOf(const QImage& image, const QRect& area, Match match)
{
    const QRect clipped = area.intersected(image.rect());
    QRect extent;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (match(image.pixel(x, y)))
                extent |= QRect(x, y, 1, 1);
    return extent;
}

// Share of the area's pixels that differ between the two pictures by more
// than the tolerance in some channel; 1 when the pictures cannot be compared.
inline double ShareChanged(const QImage& before, const QImage& after, const QRect& area, int tolerance = 24)
{
    if (before.size() != after.size())
        return 1.0;
    const QRect clipped = area.intersected(before.rect());
    if (clipped.isEmpty())
        return 0.0;
    qint64 changed = 0;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            changed += ChannelDistance(before.pixel(x, y), after.pixel(x, y)) > tolerance ? 1 : 0;
    return double(changed) / (qint64(clipped.width()) * clipped.height());
}

} // namespace Kvl::TestSupport
