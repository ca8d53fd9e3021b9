#pragma once

#include "kvl_app_service_export.h"

#include <Mavix/Objects/CameraInfo.h>
#include <Mavix/Objects/Color.h>
#include <Mavix/Objects/Vector3.h>

#include <QColor>
#include <QList>
#include <QString>

#include <memory>

namespace Mavix::Graphics {
class Viewport;
}

namespace Kvl::Services {

// The kind codes of the export parameters (getType); the numbers are fixed.
enum EExportKind : int {
    eExportObj = 0, // OBJ and PLY
    eExportStl = 1,
    eExportFbx = 2,
    eExportScanProject = 3,
    eExportObjQuads = 4, // OBJ with quads
    eExportMesh = 5,     // another mesh kind, exported as eExportObj
    eExportImage = 6,    // PNG
    eExportVideo = 7,
    eExportPts = 8, // point cloud
    eExportXyz = 9  // point cloud
};

// What to export and how; the kind code (getType, an EExportKind) selects the
// exporter. The apps create and fill these; the exporter only reads them.
class KVL_APP_SERVICE_EXPORT ExportParameters {
public:
    virtual ~ExportParameters();
    // eExportObj for the base.
    virtual int getType() const;
    // An independent copy of the same kind: a queued export works on its own
    // copy, so the caller may drop its parameters at any time.
    virtual std::unique_ptr<ExportParameters> clone() const;

    QString filePath;           // the target file
    QString auxiliaryPath;      // mesh export: also write a package copy here (empty: none)
    double decimationLevel = 0; // mesh export: share of faces to remove; 0: no decimation step
    QString mapSourcePath;      // mesh export: package the maps are baked from; empty: none
    bool diffuseMaps = false;
    bool normalMaps = false;
    bool displacementMaps = false;
    bool mapOptionA = false;   // ambient-occlusion map
    bool mapOptionB = false;   // occlusion multiplied into the diffuse map
    bool mapOptionC = false;   // luminance-normalised diffuse map
    bool multipleMaps = false; // maps may be split into several images
    int mapWidth = 1024;
    int mapHeight = 1024;
    bool keepTextures = true; // given to the decimation step
    bool noMaps = false;      // write no texture maps
    int coordSysType = 0;     // 0 world, 1 the scene's own system
    bool yUp = false;         // Y axis up in the written file
    QString faceCountText;    // the face count as the edit app shows it; not read by the exporter
};

class KVL_APP_SERVICE_EXPORT OBJExportParameters : public ExportParameters {
public:
    int getType() const override;
    std::unique_ptr<ExportParameters> clone() const override;
};

class KVL_APP_SERVICE_EXPORT STLExportParameters : public ExportParameters {
public:
    int getType() const override;
    std::unique_ptr<ExportParameters> clone() const override;

    int binary = 0; // the edit app's choice; the format comes from the suffix
};

class KVL_APP_SERVICE_EXPORT FBXExportParameters : public ExportParameters {
public:
    int getType() const override;
    std::unique_ptr<ExportParameters> clone() const override;
};

class KVL_APP_SERVICE_EXPORT OBJQuadExportParameters : public ExportParameters {
public:
    int getType() const override;
    std::unique_ptr<ExportParameters> clone() const override;

    int targetFaceCount = 2000;
    float quadSizeFactor = 1.0f; // the edit app's setting; not read by the exporter
};

class KVL_APP_SERVICE_EXPORT PNGExportParameters : public ExportParameters {
public:
    int getType() const override;
    std::unique_ptr<ExportParameters> clone() const override;

    int imageSize = 4096; // not read: the size comes from the camera
    Mavix::Objects::Color3 backgroundColor;
    Mavix::Objects::CameraInfo camera; // the view to render, with the image width and height
    int displayMode = 4;
    bool displayOption = false; // ambient occlusion
};

class KVL_APP_SERVICE_EXPORT AVIExportParameters : public ExportParameters {
public:
    // One camera stop of the video.
    struct KeyFrame {
        Mavix::Objects::Vector3<float> eye;
        Mavix::Objects::Vector3<float> target;
        Mavix::Objects::Vector3<float> up;
        int interval = 0; // milliseconds
        int displayMode = 4;
    };

    int getType() const override;
    std::unique_ptr<ExportParameters> clone() const override;

    int videoWidth = 1280;
    int videoHeight = 720;
    int rate = 60;
    int durationSeconds = 15000;
    bool watermark = true;
    QColor backgroundColor;
    QList<KeyFrame> keyFrames;
    // Not owned; it must outlive the export.
    Mavix::Graphics::Viewport* viewport = nullptr;
};

// Base of the point-cloud kinds: eExportScanProject, eExportPts, eExportXyz.
class KVL_APP_SERVICE_EXPORT PointCloudExportParameters : public ExportParameters {
public:
    double sampling = 10000.0; // points per square metre of the model's surface
};

class KVL_APP_SERVICE_EXPORT QVPExportParameters : public PointCloudExportParameters {
public:
    int getType() const override;
    std::unique_ptr<ExportParameters> clone() const override;
};

class KVL_APP_SERVICE_EXPORT PTSExportParameters : public PointCloudExportParameters {
public:
    int getType() const override;
    std::unique_ptr<ExportParameters> clone() const override;
};

class KVL_APP_SERVICE_EXPORT XYZExportParameters : public PointCloudExportParameters {
public:
    int getType() const override;
    std::unique_ptr<ExportParameters> clone() const override;
};

} // namespace Kvl::Services
