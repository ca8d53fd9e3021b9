// Locator views over "L" elements.
#include <app_service/scenexml/CpelxLocator.h>
#include <app_service/scenexml/CpelxPosition.h>
#include <app_service/service/scenedata/LocatorData.h>

#include <gtest/gtest.h>

namespace Kvl::Data {
namespace {

using Vector = Mavix::Objects::Vector3<double>;

TEST(LocatorDataTest, ReadsIndexUsagePhotosAndPositions)
{
    CpelxLocator locator;
    locator.setI(12);
    locator.setU(CpelxLocator::parseUAttribute(L"k"));
    for (int id : {5, 5, 7})
        locator.addV(id);
    CpelxPosition* first = locator.addPosition();
    first->setX(1.0);
    first->setY(2.0);
    first->setZ(3.0);
    locator.addPosition()->setZ(-4.5);

    const LocatorData data(&locator);
    EXPECT_EQ(data.GetIndex(), 12);
    EXPECT_EQ(data.GetUsage(), 2);
    ASSERT_EQ(data.GetPhotoIdCount(), 3u);
    EXPECT_EQ(data.GetPhotoId(0), 5u);
    EXPECT_EQ(data.GetPhotoId(1), 5u);
    EXPECT_EQ(data.GetPhotoId(2), 7u);
    EXPECT_EQ(data.GetPhotoId(3), 0u);
    ASSERT_EQ(data.GetPositionCount(), 2u);
    EXPECT_EQ(data.GetPositionAt(0), Vector(1.0, 2.0, 3.0));
    EXPECT_EQ(data.GetPositionAt(1), Vector(0.0, 0.0, -4.5));
    EXPECT_EQ(data.GetPositionAt(2), Vector());
}

TEST(LocatorDataTest, NewLocatorHasDefaultUsageAndNoPhotos)
{
    const CpelxLocator locator;
    const LocatorData data(&locator);
    EXPECT_EQ(data.GetUsage(), 3);
    EXPECT_EQ(data.GetPhotoIdCount(), 0u);
    EXPECT_EQ(data.GetPhotoId(0), 0u);
    EXPECT_EQ(data.GetPositionCount(), 0u);
    EXPECT_EQ(data.GetPositionAt(0), Vector());
}

TEST(LocatorDataTest, MissingLocatorAnswersZeros)
{
    const LocatorData data(nullptr);
    EXPECT_EQ(data.GetIndex(), 0);
    EXPECT_EQ(data.GetUsage(), 0);
    EXPECT_EQ(data.GetPhotoIdCount(), 0u);
    EXPECT_EQ(data.GetPhotoId(0), 0u);
    EXPECT_EQ(data.GetPositionCount(), 0u);
    EXPECT_EQ(data.GetPositionAt(0), Vector());
}

} // namespace
} // namespace Kvl::Data
