#pragma once

#include "EngineRun.h"

namespace Kvl::Engine {

// The steps built so far, by program name; each returns its exit code.

int RunStitching(const EngineRun& run);         // Z10A1
int RunStitchDecimation(const EngineRun& run);  // Z10A2
int RunBundleAdjustment(const EngineRun& run);  // Z10A3
int RunPairSelection(const EngineRun& run);     // Z10A4
int RunDenseStereo(const EngineRun& run);       // Z10A5
int RunGlobalMesh(const EngineRun& run);        // Z10A6
int RunRefinement(const EngineRun& run);        // Z10A7
int RunSimplification(const EngineRun& run);    // Z10A8
int RunRemeshingCleanUp(const EngineRun& run);  // Z10A9
int RunPoseDecimation(const EngineRun& run);    // Z10B2
int RunCoarsePoisson(const EngineRun& run);     // Z10B3
int RunTrimming(const EngineRun& run);          // Z10B4
int RunComponentCleaning(const EngineRun& run); // Z10B5
int RunPackageWriter(const EngineRun& run);     // Z10B1
int RunSmartAtlas(const EngineRun& run);        // Z10B6
int RunAtlasTexturing(const EngineRun& run);    // Z10B7
int RunPackageConversion(const EngineRun& run); // qvmconverter

} // namespace Kvl::Engine
