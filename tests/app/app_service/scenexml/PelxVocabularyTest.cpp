#include <app_service/scenexml/PelxVocabulary.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

namespace V = PelxVocabulary;

struct ParseCase {
    const std::vector<std::wstring>* values;
    int otherValue;
    std::wstring text;
    int expected;
};

TEST(PelxVocabularyTest, EnumerationsCompareWholeTextsCaseSensitively)
{
    const ParseCase cases[] = {
        {&V::Locator::UValues, V::Locator::UOtherValue, L"k", 2},
        {&V::Locator::UValues, V::Locator::UOtherValue, L"K", 3},
        {&V::Gis::DatumValues, V::Gis::DatumOtherValue, L"WGS84", 1},
        {&V::Gis::DatumValues, V::Gis::DatumOtherValue, L"WGS84 ", 0},
        {&V::Xref::TValues, V::Xref::TOtherValue, L"markers2D", 2},
        {&V::Xref::TValues, V::Xref::TOtherValue, L"", 0},
        {&V::Xref::TValues, V::Xref::TOtherValue, L"project_thumbnail", 8},
        {&V::CameraInfo::StatusValues, V::CameraInfo::StatusOtherValue, L"s", 6},
        {&V::CameraInfo::StatusValues, V::CameraInfo::StatusOtherValue, L"x", 0},
        {&V::Panorama::PfValues, V::Panorama::PfOtherValue, L"ivpcube", 12},
        {&V::Panorama::PfValues, V::Panorama::PfOtherValue, L"unknown", 9},
        {&V::ExportPreferences::UpaxisValues, V::ExportPreferences::UpaxisOtherValue, L"", 2},
        {&V::Marker::KValues, V::Marker::KOtherValue, L"?", 6},
    };
    for (const ParseCase& testCase : cases) {
        EXPECT_EQ(V::parseEnumeration(*testCase.values, testCase.text, testCase.otherValue), testCase.expected)
            << testing::PrintToString(testCase.text);
    }
}

TEST(PelxVocabularyTest, FormattingOutsideTheListGivesTheEmptyText)
{
    const std::vector<std::wstring>& values = V::CameraFrame::DistoTypeValues;
    ASSERT_EQ(values.size(), 9u);
    EXPECT_EQ(V::formatEnumeration(values, 9), L"disto357d_tg2");
    EXPECT_EQ(&V::formatEnumeration(values, 0), &V::EmptyText);
    EXPECT_EQ(&V::formatEnumeration(values, 10), &V::EmptyText);
    EXPECT_EQ(&V::formatEnumeration(values, -1), &V::EmptyText);
}

TEST(PelxVocabularyTest, CameraFramesAndCameraInfosNumberTypesAlike)
{
    EXPECT_EQ(V::CameraFrame::TypeValues, V::CameraInfo::TypeValues);
    EXPECT_EQ(V::CameraFrame::DistoTypeValues, V::CameraInfo::DistoTypeValues);
    EXPECT_NE(&V::CameraFrame::TypeValues, &V::CameraInfo::TypeValues);
}

TEST(PelxVocabularyTest, TagsAreDistinctAndSpelledAsInFiles)
{
    const std::vector<std::pair<const std::wstring*, const wchar_t*>> spot = {
        {&V::Project::Tag, L"PELX"},
        {&V::Cluster::Tag, L"XCLUSTER"},
        {&V::URLAddress::Tag, L"URL"},
        {&V::PairEqualizationFunc::Tag, L"EQPR"},
        {&V::LookupTable::Tag, L"LUT"},
        {&V::Panorama::AttrUsedefinedviewport, L"usedefinedviewport"},
        {&V::Panorama::AttrInt, L"int"},
        {&V::Panorama::AttrIf, L"if"},
        {&V::CameraFrame::AttrDistoType, L"distoType"}};
    for (const auto& entry : spot) {
        EXPECT_EQ(*entry.first, entry.second);
    }
    const std::set<std::wstring> tags = {V::CameraFrame::Tag, V::Locator::Tag,  V::Shot::Tag,        V::MaskPlane::Tag,
                                         V::Project::Tag,     V::Xref::Tag,     V::Translation::Tag, V::Rotation::Tag,
                                         V::Color::Tag,       V::Position::Tag, V::Scaling::Tag,     V::Transform::Tag};
    EXPECT_EQ(tags.size(), 12u);
    EXPECT_TRUE(V::DocumentTypeName.empty());
    EXPECT_TRUE(V::EmptyText.empty());
}

} // namespace
