#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Kvl::Engine::Test {

// The chain's nine steps as the reconstruction chain starts them: the program
// and its arguments as a template, "%1" for the project folder, split at '*'.
// Every step runs in one working folder, so bare names lie there.
struct EngineStep {
    const char* program;
    const char* pattern;
};

inline const std::vector<EngineStep>& ChainSteps()
{
    static const std::vector<EngineStep> steps = {
        {"Z10B2.exe", "%1\\pose*--decimate*250*"},
        {"Z10A3.exe", "--cams*pkfile.cams*--points*pkfile.ply*"},
        {"Z10A4.exe", "--input*pkfile.ply*--bbox*bbox.txt*--coverage*0.800000*"},
        {"Z10B3.exe", "--in*dump.bnpts*--out*coarse.ply*--depth*10*--density*--verbose*"},
        {"Z10B4.exe", "--in*coarse.ply*--out*coarse_tmp.ply*--trim*9*"},
        {"Z10B5.exe", "--in*coarse_tmp.ply*--out*coarse_clean.ply*-c*20000*"},
        {"Z10A8.exe",
         "--tolerance*0.1*--input*coarse_clean.ply*--output*simplified.ply*--valenceMax*15*--constraint*1*"},
        {"Z10A9.exe", "-i*simplified.ply*-o*remeshed.ply*--flipInversedTriangles*140*--flipObtuseTriangles*160*"
                      "--mergeFlatTriangles*15*--flip3dObtuseTriangles*165*--fixDegeneracies*--fixSharpEdges*110*"
                      "--moderateValence*15*"},
        {"Z10B1.exe", "--input*remeshed.ply*pkfile.cams*--output*%1\\pkfile.qvm*--photodir*%1*--verbose*"},
    };
    return steps;
}

// The standard run (indices 0-9) as the project starts it at full quality,
// the project's default surface and resolution and a 2048 texture: "%1" is
// the folder that holds the photos, their list "images.txt" and every result.
inline const std::vector<EngineStep>& StandardSteps()
{
    static const std::vector<EngineStep> steps = {
        {"Z10A1.exe", "--stitch*%1\\stitch.txt*--ifile*%1\\images.txt*--stats*%1\\stats.txt*--output*%1\\stitch.pxi*"},
        {"Z10A2.exe", "--decimate*10000*--output*%1\\pkfile*--input*%1\\stitch.pxi*"},
        {"Z10A3.exe", "--cams*%1\\pkfile.cams*--points*%1\\pkfile.ply*--output*%1*--gpu*"},
        {"Z10A4.exe",
         "--input*%1\\pkfile.ply*--bbox*%1\\bbox.txt*--views*%1\\views.txt*--output*%1\\pairs.txt*--coverage*0.8*"},
        {"Z10A5.exe",
         "-m*0*--sampling*2*--bbox*%1\\bbox.txt*--views*%1\\views.txt*--pairs*%1\\pairs.txt*--output*%1\\dense.ply*"},
        {"Z10A6.exe",
         "--input*%1\\dense.ply*--sampling*2*--bbox*%1\\bbox.txt*--views*%1\\views.txt*--output*%1\\global."
         "ply*--visib*%1\\visib.ply*"},
        {"Z10A7.exe", "--input*%1\\global.ply*--visib**%1\\visib.ply*--pairs*%1\\pairs.txt*-m*0*-M*3*--smooth*5*--"
                      "sampling*2*--subdivide*8*--views*%1\\views.txt*--output*%1\\refined.ply*"},
        {"Z10A8.exe", "--tolerance*0.1*--input*%1\\refined_0.ply*--output*%1\\simplified.ply*--valenceMax*15*"},
        {"Z10A9.exe", "-i*%1\\simplified.ply*-o*%1\\remeshed.ply*--flipInversedTriangles*140*--flipObtuseTriangles*"
                      "160*--mergeFlatTriangles*15*--flip3dObtuseTriangles*165*--fixDegeneracies*--fixSharpEdges*110*"
                      "--moderateValence*15*"},
        {"Z10B1.exe",
         "--input*%1\\remeshed.ply*%1\\pkfile.cams*--output*%1\\object.qvm*--size*1*--photodir*%1*--verbose*"
         "--stitch*%1\\stitch.pxi*"},
    };
    return steps;
}

// The step's arguments for `projectFolder`; the chain writes "%1\pose" with a
// literal backslash.
inline QStringList ChainStepArguments(const QString& pattern, const QString& projectFolder)
{
    return QString(pattern).replace("%1", projectFolder).split('*', Qt::SkipEmptyParts);
}

} // namespace Kvl::Engine::Test
