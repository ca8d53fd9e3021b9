#pragma once

#include <mvx_converter_algo_export.h>

#include <Mavix/Objects/Vector3.h>
#include <Ostrel/Veridane/Common/UnitType.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

// Turns every importable mesh or scan format into a mesh package, and migrates
// packages written by older versions. Callers use it from the global namespace.
class MVX_CONVERTER_ALGO_EXPORT QvmConverterUtil {
public:
    QvmConverterUtil() = delete;

    // Converts synchronously on the caller's thread. `source` is an OBJ, PLY,
    // STL (stl/stlb/stla), FBX, scan project (qvp) or package (qvm, old or
    // current). `textureFolder` is searched for textures before the source's own
    // folder. An empty `target` becomes the source with the suffix ".qvm" and is
    // filled in. The source coordinates are taken to be in `unit` and multiplied
    // by `scale`; the package stores millimetres, shows `unit`, and its UCS up is
    // `up`. With `keepSourceFrame`, a unit and up axis the source states itself
    // (FBX, packages, scan projects) win over the arguments, and so do the
    // frame of a PLY or OBJ file (its own statement, or else those formats'
    // Y-up convention) and the length unit an OBJ, PLY, STL or OFF file states.
    // True only when a sound package exists at `target`; otherwise lastError()
    // says why, and an earlier file at `target` is left as it was.
    static bool createQVM(const std::wstring& source, const std::wstring& textureFolder, std::wstring& target,
                          Ostrel::Veridane::Common::UnitType unit, float scale,
                          const Mavix::Objects::Vector3<float>& up, bool keepSourceFrame);
    // The same, telling `progress` how much of the conversion is done: a
    // fraction of 0..1 that never falls, 1 once the package is whole. Reading
    // the source is the first 60 %, writing the package the rest. Called on
    // the caller's thread, or by the OBJ reader's workers, one call at a time.
    using ProgressFn = std::function<void(float fraction)>;
    static bool createQVM(const std::wstring& source, const std::wstring& textureFolder, std::wstring& target,
                          Ostrel::Veridane::Common::UnitType unit, float scale,
                          const Mavix::Objects::Vector3<float>& up, bool keepSourceFrame, const ProgressFn& progress);

    // Meshing a scan project that holds only points stops, and the conversion
    // fails, once `*cancel` becomes true or after `timeBound`. Applies to later
    // calls on this thread; null and zero restore the defaults (no cancel
    // flag, 30 minutes). The flag must outlive those calls.
    static void setReconstructionLimits(const std::atomic<bool>* cancel, std::chrono::milliseconds timeBound);

    // Text of the last failure of createQVM on this thread; empty after a success.
    static std::string lastError();
};
