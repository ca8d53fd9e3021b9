#pragma once

#include <mvx_ygs_export.h>

#include "SurfaceColor.h"

#include <Mavix/IO/ModelData.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Mavix::Graphics {

enum class EPointCloudFormat { XYZ, PTS };

struct CloudPoint {
    OpenMesh::Vec3f position;
    Rgb8 color;
};

// `count` points of the model's surface in the coordinates it holds. When the
// count reaches the vertex count, every vertex comes first and area-weighted
// random samples fill up the rest; otherwise all points are samples. The
// generator's seed is fixed, so the same model and count give the same cloud.
// A model without faces gives its vertices only. May throw std::bad_alloc.
MVX_YGS_EXPORT std::vector<CloudPoint> samplePointCloud(const IO::ModelData& data, size_t count);

// XYZ: one "x y z r g b" line per point. PTS: a count line, then
// "x y z intensity r g b", the intensity being the luminance 0-255. Written
// to a temporary file that replaces the target only when complete.
MVX_YGS_EXPORT bool writePointCloud(const std::vector<CloudPoint>& points, const std::wstring& path, EPointCloudFormat format,
                     std::string& error);

// 0.299 r + 0.587 g + 0.114 b, rounded.
MVX_YGS_EXPORT int luminance(const Rgb8& color);

} // namespace Mavix::Graphics
