/*
 * Writes sampled points as text, one line per point, through a temporary file that takes the
 * target's place on commit. Each point is formatted to a string and gathered in a block, which
 * goes to the file whenever it passes 1 MiB and once more at the end. PTS differs from XYZ by a
 * leading count line and a luminance before the colour.
 */
#include "PointCloud.h"

#include <QSaveFile>
#include <QString>

#include <charconv>
#include <cmath>

namespace Mavix::Graphics {

namespace {

void appendNumber(std::string& line, float value)
{
    // The largest float has 39 digits before the point, so with sign, point and six decimals 47
    // characters are enough.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    line.append(buffer, result.ptr);
}

void appendInteger(std::string& line, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.append(buffer, result.ptr);
}

std::string formatPoint(const CloudPoint& point, EPointCloudFormat format)
{
    std::string line;
    for (int k = 0; k < 3; ++k) {
        appendNumber(line, point.position[k]);
        line += ' ';
    }
    if (format == EPointCloudFormat::PTS) {
        appendInteger(line, luminance(point.color));
        line += ' ';
    }
    appendInteger(line, point.color[0]);
    line += ' ';
    appendInteger(line, point.color[1]);
    line += ' ';
    appendInteger(line, point.color[2]);
    line += '\n';
    return line;
}

} // namespace

int luminance(const Rgb8& color)
{
    // The weights add up to 1, so the result stays within 0 to 255; pure red gives 76.245, hence
    // 76.
    return int(std::lround(0.299 * color[0] + 0.587 * color[1] + 0.114 * color[2]));
}

bool writePointCloud(const std::vector<CloudPoint>& points, const std::wstring& path, EPointCloudFormat format,
                     std::string& error)
{
    QSaveFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = "cannot create the file: " + file.errorString().toStdString();
        return false;
    }
    if (format == EPointCloudFormat::PTS) {
        const std::string header = std::to_string(points.size()) + "\n";
        file.write(header.data(), qint64(header.size()));
    }
    std::string block;
    for (const auto& point : points) {
        block += formatPoint(point, format);
        if (block.size() > (1u << 20)) {
            file.write(block.data(), qint64(block.size()));
            block.clear();
        }
    }
    file.write(block.data(), qint64(block.size()));
    // QSaveFile remembers a failed write and then refuses to commit, so this one test also covers
    // the writes above.
    if (!file.commit()) {
        error = "cannot write the file: " + file.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace Mavix::Graphics
