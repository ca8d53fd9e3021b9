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

// The step's arguments for `projectFolder`; the chain writes "%1\pose" with a
// literal backslash.
inline QStringList ChainStepArguments(const QString& pattern, const QString& projectFolder)
{
    return QString(pattern).replace("%1", projectFolder).split('*', Qt::SkipEmptyParts);
}

} // namespace Kvl::Engine::Test
