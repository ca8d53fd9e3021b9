#pragma once

#include <Hwx/vec3.h>

#include <QMetaType>

namespace Hwx {

// A vec3<float> with a meta type of its own, so that it travels in queued signals.
struct float3 : vec3<float> {
    using vec3<float>::vec3;
    float3() = default;
    float3(const vec3<float>& v) : vec3<float>(v) {}
};

} // namespace Hwx

Q_DECLARE_METATYPE(Hwx::float3)
