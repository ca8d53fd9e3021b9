#pragma once

#include <Mavix/Objects/SurveyPoint.h>
#include <Ostrel/Veridane/Common/UnitType.h>

#include <QByteArray>
#include <QJsonObject>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Mavix::IO::Package {

// The manifest.json of a 2.x package: what the arrays hold, the model's
// settings, and the size and CRC-32 of every other entry.
struct PackageManifest {
    struct EntryCheck {
        uint64_t size = 0;
        uint32_t crc = 0;
    };
    struct TextureInfo {
        std::string file; // name below "textures/"
        int width = 0;
        int height = 0;
    };

    int versionMajor = 2;
    int versionMinor = 0;
    int minReaderMajor = 2;
    int minReaderMinor = 0;
    std::string generator;
    Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    std::array<float, 3> up{0, 0, 1};
    std::array<float, 3> front{0, -1, 0};
    std::array<double, 16> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<Objects::SurveyPoint> surveyPoints;
    uint64_t vertices = 0;
    uint64_t faces = 0;
    bool normals = false;
    bool colors = false;
    bool uvs = false;
    bool faceTextures = false;
    bool twins = false;
    std::vector<TextureInfo> textures;
    std::map<std::string, EntryCheck> entries;
    std::string cameras;   // entry name; empty for none
    std::string thumbnail; // entry name; empty for none
    std::wstring sourcePath;
    QJsonObject extra;

    QByteArray toJson() const;
    // Checks types and ranges of every member it takes; an error names the first fault.
    static std::optional<PackageManifest> fromJson(const QByteArray& json, std::string& error);
    // "major.minor" of the format and the oldest reader it allows, without
    // checking the rest; false when the text is no 2.x-style manifest at all.
    static bool readVersion(const QByteArray& json, int& major, int& minor, int& minReaderMajor, int& minReaderMinor);
};

// A unit number as stored in a manifest: one of the units a package may
// state, else UT_Unknown.
Ostrel::Veridane::Common::UnitType UnitFromNumber(int number);

} // namespace Mavix::IO::Package
