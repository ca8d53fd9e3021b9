// The pairs the stitch matches beyond the count where every pair is matched,
// and the photo signatures they are chosen by.

#include "StitchPairs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>

namespace {

using namespace Kvl::Engine;

// Checks SelectStitchPairs on two kinds of signatures, and SignatureOfPhoto on drawn images.
// Random signatures, in the counts listed by PairCase, test the rules that hold whatever the
// photos show: no pair twice, a limit on partners, and one connected whole. Signatures on a circle
// have known nearest ones and test the choice itself. The last tests compare signatures of image
// files through SignatureSimilarity.
struct PairCase {
    const char* name;
    int photos;
    int mostPerPhoto;
    int sequenceNeighbours;
};

// Draws each value from a normal distribution and scales the result to length 1, which gives
// directions without any preferred side. The same seed gives the same signatures again, so a
// failure can be repeated.
std::vector<PhotoSignature> RandomSignatures(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> normal;
    std::vector<PhotoSignature> signatures(size_t(count), PhotoSignature(384));
    for (PhotoSignature& signature : signatures) {
        for (float& value : signature)
            value = normal(random);
        const float length = std::sqrt(std::inner_product(signature.begin(), signature.end(), signature.begin(), 0.f));
        for (float& value : signature)
            value /= length;
    }
    return signatures;
}

// Finds the representative of the group that i belongs to, in a union-find forest where a root is
// its own parent.
int Root(std::vector<int>& parent, int i)
{
    // Each step also links i to its grandparent, which shortens later walks: in 0 -> 1 -> 2 -> 3,
    // asking for 0 links 0 to 2 and returns 3.
    while (parent[size_t(i)] != i)
        i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

class StitchPairsTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(StitchPairsTest, PairsAreBoundedOncePerPairAndConnectEveryPhoto)
{
    const PairCase& c = GetParam();
    const std::vector<std::pair<int, int>> pairs =
        SelectStitchPairs(RandomSignatures(c.photos, unsigned(c.photos)), c.mostPerPhoto, c.sequenceNeighbours);
    std::vector<int> partners(size_t(c.photos), 0), parent(size_t(c.photos));
    std::iota(parent.begin(), parent.end(), 0);
    std::set<std::pair<int, int>> seen;
    for (const auto& [a, b] : pairs) {
        // With the smaller number required first, a repeated pair cannot hide as (b, a) from the
        // set below.
        ASSERT_TRUE(0 <= a && a < b && b < c.photos) << a << " " << b;
        EXPECT_TRUE(seen.insert({a, b}).second) << "pair " << a << " " << b << " twice";
        ++partners[size_t(a)];
        ++partners[size_t(b)];
        // Joins the groups of both photos, so after the loop two photos share a root exactly if
        // some chain of pairs links them.
        parent[size_t(Root(parent, a))] = Root(parent, b);
    }
    for (int i = 0; i < c.photos; ++i) {
        // The limit wins over the list neighbours: in the case "chain", with 2 partners and 3
        // neighbours asked, only min(3, 2 / 2) = 1 neighbour is demanded.
        EXPECT_LE(partners[size_t(i)], c.mostPerPhoto) << "photo " << i;
        EXPECT_EQ(Root(parent, i), Root(parent, 0)) << "photo " << i << " is not connected to the others";
        // The list neighbours take at most half the partners.
        for (int step = 1; step <= std::min(c.sequenceNeighbours, c.mostPerPhoto / 2) && i + step < c.photos; ++step)
            EXPECT_TRUE(seen.count({i, i + step})) << "photo " << i << " lacks its list neighbour " << i + step;
    }
    // With room for them, the photos fill their partners: the work is as bounded as asked, not less.
    const int filled = int(std::count(partners.begin(), partners.end(), c.mostPerPhoto));
    // Only half is demanded, as some photos may find no free partner. In a plain chain of 40 the
    // two ends have one partner and the other 38 have two.
    EXPECT_GE(filled, c.photos / 2) << "too few photos got their full share of partners";
}

INSTANTIATE_TEST_SUITE_P(Counts, StitchPairsTest,
                         ::testing::Values(PairCase{"few", 25, 12, 2}, PairCase{"standard", 32, 12, 2},
                                           PairCase{"hundred", 100, 12, 2}, PairCase{"most", 250, 12, 2},
                                           PairCase{"tight", 60, 4, 2}, PairCase{"chain", 40, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Photos whose signatures lie on a circle, listed in a shuffled order: each is
// paired with its nearest on the circle, not with its neighbours in the list.
TEST(StitchPairsSimilarityTest, PhotosPairWithThoseThatLookMostAlike)
{
    constexpr int kCount = 36;
    std::vector<int> angleOf(kCount);
    std::iota(angleOf.begin(), angleOf.end(), 0);
    std::shuffle(angleOf.begin(), angleOf.end(), std::mt19937(7));
    std::vector<PhotoSignature> signatures;
    for (int step : angleOf) {
        const double angle = 2 * M_PI * step / kCount;
        // Half the length is the tiny image, half the gradients: both on the circle.
        PhotoSignature signature(384, 0.f);
        signature[0] = float(std::cos(angle)), signature[1] = float(std::sin(angle));
        signature[256] = float(std::cos(angle)), signature[257] = float(std::sin(angle));
        signatures.push_back(signature);
    }
    // Room for 6 partners is enough: a photo has two nearest on the circle and at most two
    // neighbours in the list.
    const std::vector<std::pair<int, int>> pairs = SelectStitchPairs(signatures, 6, 1);
    std::set<std::pair<int, int>> paired(pairs.begin(), pairs.end());
    for (int i = 0; i < kCount; ++i) {
        for (int j = 0; j < kCount; ++j) {
            const int apart = std::abs(angleOf[size_t(i)] - angleOf[size_t(j)]);
            // The distance goes round the circle: steps 35 and 0 are 35 apart in numbers but
            // min(35, 36 - 35) = 1 in fact. Only i < j is looked up, the order in which pairs are
            // given.
            if (i < j && std::min(apart, kCount - apart) == 1) {
                EXPECT_TRUE(paired.count({i, j})) << "photos " << i << " and " << j << " look most alike";
            }
        }
    }
}

// A scene of shapes, seen from a viewpoint shifted by `shift` of its width.
QImage Scene(double shift, unsigned seed)
{
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsvF(unit(random), 0.8, 0.3 + 0.6 * unit(random)));
        // The shift enters after the random draw, so one seed draws the same shapes in any view.
        // They start up to 200 pixels beyond each side, so that a shifted view brings in new ones.
        // A shift of 0.05 moves them 40 pixels left.
        const double x = unit(random) * 1200 - 200 - shift * 800, y = unit(random) * 600;
        painter.drawEllipse(QRectF(x, y, 40 + 120 * unit(random), 40 + 120 * unit(random)));
    }
    return image;
}

TEST(StitchPairsSignatureTest, ANearbyViewLooksMoreAlikeThanAnotherScene)
{
    QTemporaryDir folder;
    // The near view is a PNG and the others are JPEGs, so likeness must come from the picture and
    // not from the file format.
    const QString first = folder.filePath("first.jpg"), near = folder.filePath("near.png"),
                  other = folder.filePath("other.jpg");
    ASSERT_TRUE(Scene(0, 1).save(first) && Scene(0.05, 1).save(near) && Scene(0, 2).save(other));
    const PhotoSignature a = SignatureOfPhoto(first), b = SignatureOfPhoto(near), c = SignatureOfPhoto(other);
    ASSERT_FALSE(a.empty() || b.empty() || c.empty());
    EXPECT_NEAR(SignatureSimilarity(a, a), 1.0, 1e-5);
    // The margin asks for a clear difference, not just a lucky order.
    EXPECT_GT(SignatureSimilarity(a, b), SignatureSimilarity(a, c) + 0.1);
    EXPECT_DOUBLE_EQ(SignatureSimilarity(a, b), SignatureSimilarity(b, a));
}

TEST(StitchPairsSignatureTest, APhotoThatCannotBeDecodedHasNoSignature)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("broken.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a photo at all");
    file.close();
    const PhotoSignature broken = SignatureOfPhoto(file.fileName());
    EXPECT_TRUE(broken.empty());
    // An empty signature is unlike anything, itself included; -1 is the lowest a cosine can be, so
    // such a photo never looks like a good partner.
    EXPECT_EQ(SignatureSimilarity(broken, broken), -1.0);
}

} // namespace
