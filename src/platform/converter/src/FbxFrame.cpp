/*
 * Reads the unit and axes from an FBX file's metadata through Assimp and turns them into a
 * SourceFrame. Values are looked up by key, then matched to a known unit or made into an axis
 * vector. What is absent or does not fit stays empty, which lets resolveFrame fall back on the
 * request.
 */
#include "FbxFrame.h"

#include <assimp/Importer.hpp>
#include <assimp/metadata.h>
#include <assimp/scene.h>

#include <QFile>
#include <QString>

#include <cmath>
#include <optional>

namespace Mavix::Converter {
namespace {

namespace Common = Ostrel::Veridane::Common;

std::optional<double> number(const aiMetadata& metadata, const char* key)
{
    for (unsigned i = 0; i < metadata.mNumProperties; ++i) {
        if (std::string(metadata.mKeys[i].C_Str()) != key)
            continue;
        const aiMetadataEntry& entry = metadata.mValues[i];
        // The entry holds an untyped pointer, so its type tag must pick the cast; a type outside
        // these four counts as no value.
        switch (entry.mType) {
        case AI_INT32: return double(*static_cast<const int32_t*>(entry.mData));
        case AI_UINT64: return double(*static_cast<const uint64_t*>(entry.mData));
        case AI_FLOAT: return double(*static_cast<const float*>(entry.mData));
        case AI_DOUBLE: return *static_cast<const double*>(entry.mData);
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// FBX states its unit as centimetres per file unit.
std::optional<Common::UnitType> unitForCentimetres(double centimetres)
{
    struct Known {
        double centimetres;
        Common::UnitType unit;
    };
    static const Known known[] = {{0.0001, Common::UT_Micrometer}, {0.1, Common::UT_Millimeter},
                                  {1.0, Common::UT_Centimeter},    {2.54, Common::UT_Inch},
                                  {30.48, Common::UT_Foot},        {100.0, Common::UT_Meter}};
    // The tolerance is relative, so it suits 0.0001 as well as 100. A scale such as 5 matches
    // nothing and gets no display unit.
    for (const Known& k : known)
        if (std::abs(centimetres - k.centimetres) <= 1e-6 * k.centimetres)
            return k.unit;
    return std::nullopt;
}

std::optional<Objects::Vector3<float>> axisVector(std::optional<double> axis, std::optional<double> sign)
{
    if (!axis || *axis < 0 || *axis > 2)
        return std::nullopt;
    Objects::Vector3<float> v;
    // A missing sign counts as positive; axis 1 with sign -1 puts -1 into y.
    const float s = sign && *sign < 0 ? -1.0f : 1.0f;
    (*axis == 0 ? v.x : *axis == 1 ? v.y : v.z) = s;
    return v;
}

} // namespace

SourceFrame readFbxFrame(const std::wstring& path)
{
    SourceFrame frame;
    // The importer owns the scene, so it must live until the last metadata lookup.
    Assimp::Importer importer;
    // Global settings only: no post-processing of the geometry.
    const aiScene* scene = importer.ReadFile(QFile::encodeName(QString::fromStdWString(path)).constData(), 0);
    if (!scene || !scene->mMetaData)
        return frame;
    const aiMetadata& metadata = *scene->mMetaData;
    if (const auto centimetres = number(metadata, "UnitScaleFactor"); centimetres && *centimetres > 0) {
        // An inch file states 2.54 centimetres and gets 25.4 here.
        frame.millimetresPerUnit = *centimetres * 10.0;
        frame.displayUnit = unitForCentimetres(*centimetres);
    }
    frame.up = axisVector(number(metadata, "UpAxis"), number(metadata, "UpAxisSign"));
    frame.front = axisVector(number(metadata, "FrontAxis"), number(metadata, "FrontAxisSign"));
    return frame;
}

} // namespace Mavix::Converter
