#pragma once

#include "StitchFile.h"

#include <Eigen/Core>

#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace Kvl::Engine {

// A registered photo as the dense and meshing steps use it: pinhole with one
// radial coefficient, world to camera x_cam = R x + t.
struct StereoCamera {
    int id = 0;
    int width = 0, height = 0;
    double focal = 0, cx = 0, cy = 0, k1 = 0;
    Eigen::Matrix3d rotation = Eigen::Matrix3d::Identity();
    Eigen::Vector3d translation = Eigen::Vector3d::Zero();
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    QString path;

    // The pixel a world point falls on (distortion left out) and its depth.
    Eigen::Vector2d Project(const Eigen::Vector3d& world, double& depth) const;
    // In front of the camera and inside its frame.
    bool Sees(const Eigen::Vector3d& world) const;
};

// The region to reconstruct: x y z low, x y z high.
struct Box {
    Eigen::Vector3d low = Eigen::Vector3d::Zero();
    Eigen::Vector3d high = Eigen::Vector3d::Zero();

    bool Contains(const Eigen::Vector3d& p) const;
    double Diagonal() const { return (high - low).norm(); }
};

// The registered photos of a KSTITCH file; relative photo paths are taken
// from the file's folder. False with a reason for an unreadable file.
bool ReadStereoCameras(const QString& path, std::vector<StereoCamera>& out, QString& error);
// Null when no registered photo has that id.
const StereoCamera* FindCamera(const std::vector<StereoCamera>& cameras, int id);

// bbox.txt: six finite numbers, each low not above its high.
bool ReadBoxFile(const QString& path, Box& out, QString& error);
// pairs.txt: "i j" per line, two different ids; ids that name no registered
// photo are refused, so a pair list never points past the cameras.
bool ReadPairsFile(const QString& path, const std::vector<StereoCamera>& cameras, std::vector<std::pair<int, int>>& out,
                   QString& error);

// False with a reason when the folder `output` goes into does not exist: a
// step checks before its work, and writing never makes the folder up.
bool CheckOutputFolder(const QString& output, QString& error);

} // namespace Kvl::Engine
