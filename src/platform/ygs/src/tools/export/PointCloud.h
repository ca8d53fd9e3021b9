#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/IO/SurfaceSampling.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Mavix::Graphics {

enum class EPointCloudFormat { XYZ, PTS };

// Points come from IO::sampleSurface; the files hold position and colour.
using CloudPoint = IO::SurfacePoint;
using Rgb8 = IO::Rgb8;

// XYZ: one "x y z r g b" line per point, in the model's unit (the tool
// scales them; neither format can say which unit it is). PTS: a count line, then
// "x y z intensity r g b", the intensity being the luminance 0-255. Written
// to a temporary file that replaces the target only when complete.
MVX_YGS_EXPORT bool writePointCloud(const std::vector<CloudPoint>& points, const std::wstring& path,
                                    EPointCloudFormat format, std::string& error);

// 0.299 r + 0.587 g + 0.114 b, rounded.
MVX_YGS_EXPORT int luminance(const Rgb8& color);

} // namespace Mavix::Graphics
