/*
 * Reduces photos to short vectors of numbers and uses them to choose which photos are worth
 * matching. Each vector joins a brightness part and an edge direction part, both scaled so that a
 * plain dot product compares them. The pair selection first links neighbours in the list, then
 * spends each photo's remaining partners on the best scores. Its indices are positions in the
 * vector of signatures, so the caller must keep that in photo order, with empty entries for
 * undecoded photos.
 */
#include "StitchPairs.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Kvl::Engine {
namespace {

// The photo is decoded at about this size (JPEG decoders scale while decoding).
constexpr int kDecodedSide = 256;
// The tiny image's side and the gradient grid's cells and directions.
constexpr int kTinySide = 16;
constexpr int kGradientSide = 64;
constexpr int kGridCells = 4;
constexpr int kDirections = 8;
constexpr int kTinyLength = kTinySide * kTinySide;
constexpr int kGradientLength = kGridCells * kGridCells * kDirections;

// Taking off the mean removes overall brightness and dividing by the length removes contrast: 1
// and 3 become -1 and 1, then about -0.71 and 0.71. Values of zero length, as from an evenly grey
// picture when centred, become zeros instead of a division by zero.
void Normalise(float* values, int count, bool centre)
{
    if (centre) {
        const float mean = std::accumulate(values, values + count, 0.0f) / float(count);
        for (int i = 0; i < count; ++i)
            values[i] -= mean;
    }
    const float length = std::sqrt(std::inner_product(values, values + count, values, 0.0f));
    for (int i = 0; i < count; ++i)
        values[i] = length > 0 ? values[i] / length : 0.0f;
}

QImage DecodedSmall(const QString& photo)
{
    QImageReader reader(photo);
    const QSize size = reader.size();
    // The size comes from the header, before decoding. A 4000 x 3000 photo is read at 256 x 192;
    // one with no side above 512, or of unknown size, is read as it is.
    if (size.isValid() && std::max(size.width(), size.height()) > 2 * kDecodedSide)
        reader.setScaledSize(size.scaled(kDecodedSide, kDecodedSide, Qt::KeepAspectRatio));
    return reader.read();
}

// Gradient directions weighted by their strength, per cell of a grid; square
// roots taken, so that a few strong edges do not outweigh the rest.
void GradientGrid(const QImage& grey, float* out)
{
    std::fill(out, out + kGradientLength, 0.0f);
    const int cell = kGradientSide / kGridCells;
    // The outermost pixels are left out, as the differences need a neighbour on both sides.
    for (int y = 1; y + 1 < kGradientSide; ++y) {
        const uchar* above = grey.constScanLine(y - 1);
        const uchar* row = grey.constScanLine(y);
        const uchar* below = grey.constScanLine(y + 1);
        for (int x = 1; x + 1 < kGradientSide; ++x) {
            const float gx = float(row[x + 1]) - float(row[x - 1]);
            const float gy = float(below[x]) - float(above[x]);
            const float strength = std::sqrt(gx * gx + gy * gy);
            if (strength <= 0)
                continue;
            // The angle becomes a share of a full turn from 0 to 1. Exactly 1 would give direction
            // 8, past the last, so it is held to 7. With gx = 10 and gy = 0 the share is 0.5 and
            // the direction 4.
            const float turn = (std::atan2(gy, gx) + float(M_PI)) / float(2 * M_PI);
            const int direction = std::min(int(turn * kDirections), kDirections - 1);
            // Cells run row by row, with eight directions each: the pixel x = 40, y = 20 lies in
            // cell 1 * 4 + 2 = 6, whose values start at 48.
            out[((y / cell) * kGridCells + x / cell) * kDirections + direction] += strength;
        }
    }
    for (int i = 0; i < kGradientLength; ++i)
        out[i] = std::sqrt(out[i]);
    Normalise(out, kGradientLength, false);
}

} // namespace

PhotoSignature SignatureOfPhoto(const QString& photo)
{
    const QImage decoded = DecodedSmall(photo);
    if (decoded.isNull())
        return {};
    // The proportions are given up so that photos of any shape yield signatures of one length, 256
    // + 128 values.
    const QImage grey = decoded.convertToFormat(QImage::Format_Grayscale8)
                            .scaled(kGradientSide, kGradientSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage tiny = grey.scaled(kTinySide, kTinySide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    PhotoSignature signature(size_t(kTinyLength + kGradientLength));
    for (int y = 0; y < kTinySide; ++y)
        for (int x = 0; x < kTinySide; ++x)
            signature[size_t(y * kTinySide + x)] = float(tiny.constScanLine(y)[x]);
    Normalise(signature.data(), kTinyLength, true);
    GradientGrid(grey, signature.data() + kTinyLength);
    return signature;
}

double SignatureSimilarity(const PhotoSignature& a, const PhotoSignature& b)
{
    // Gradient parts hold no negative values, so two decoded photos score about -0.5 at the
    // lowest, and -1 ranks a pair with an undecoded photo last.
    if (a.empty() || a.size() != b.size())
        return -1;
    // The tiny images and the gradient grids count alike.
    const double tiny = std::inner_product(a.begin(), a.begin() + kTinyLength, b.begin(), 0.0);
    const double gradients = std::inner_product(a.begin() + kTinyLength, a.end(), b.begin() + kTinyLength, 0.0);
    return 0.5 * (tiny + gradients);
}

std::vector<std::pair<int, int>> SelectStitchPairs(const std::vector<PhotoSignature>& signatures, int mostPerPhoto,
                                                   int sequenceNeighbours)
{
    const int count = int(signatures.size());
    // At least 2 partners keeps the upper bound of the clamp below at 1 or more. Half the partners
    // is the most for the neighbours, since a photo is linked both forwards and backwards: with 12
    // and 2, the chain uses up to 4 and leaves 8.
    mostPerPhoto = std::max(mostPerPhoto, 2);
    sequenceNeighbours = std::clamp(sequenceNeighbours, 1, mostPerPhoto / 2);
    std::vector<int> partners(size_t(count), 0);
    std::vector<std::vector<bool>> paired(size_t(count), std::vector<bool>(size_t(count), false));
    std::vector<std::pair<int, int>> pairs;
    // Does not check for a pair already made or for the limit; both loops that call it must rule
    // out repeats, and the second also the limit.
    const auto add = [&](int a, int b) {
        paired[size_t(a)][size_t(b)] = paired[size_t(b)][size_t(a)] = true;
        ++partners[size_t(a)];
        ++partners[size_t(b)];
        pairs.emplace_back(a, b);
    };
    for (int i = 0; i < count; ++i)
        for (int step = 1; step <= sequenceNeighbours && i + step < count; ++step)
            add(i, i + step);
    struct Candidate {
        double similarity;
        int a, b;
    };
    std::vector<Candidate> candidates;
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            if (!paired[size_t(a)][size_t(b)])
                candidates.push_back({SignatureSimilarity(signatures[size_t(a)], signatures[size_t(b)]), a, b});
    // Being stable, the sort leaves equal scores in index order, so the same photos give the same
    // pairs.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& l, const Candidate& r) { return l.similarity > r.similarity; });
    // The counts grow as pairs are added, so both are tested anew for each candidate. A pair is
    // passed over once either photo is full, even if the other then ends with fewer partners.
    for (const Candidate& c : candidates)
        if (partners[size_t(c.a)] < mostPerPhoto && partners[size_t(c.b)] < mostPerPhoto)
            add(c.a, c.b);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

} // namespace Kvl::Engine
