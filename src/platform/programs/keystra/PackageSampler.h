#pragma once

#include <Mavix/Converter/ScanProject.h>
#include <Mavix/IO/ModelData.h>

#include <cstddef>

// Turns a model into one scan: every vertex, then points sampled uniformly by
// area until the scan holds `maxPoints` (IO::sampleSurface), each with a
// normal and a colour. The sampling is seeded, so a model always gives the
// same scan.
class PackageSampler {
public:
    static constexpr size_t kMaxPoints = 2000000;

    static Mavix::Converter::ScanPointCloud sample(Mavix::IO::ModelData& model, size_t maxPoints = kMaxPoints);
};
