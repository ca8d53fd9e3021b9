#pragma once

#include "kvl_app_service_export.h"

#include <QString>

namespace Mavix::Graphics {
class QvmScene;
}

namespace Kvl::Services {

class ExportParameters;

// Writes the model of a scene to another format, as the parameters' kind says:
// meshes, quad meshes and point clouds through the graphics system's tools, a
// rendered image, a video, and scan projects through the exporter program
// placed with the application. Stateless: every export runs synchronously on
// the calling thread and returns true only when its file was written.
class KVL_APP_SERVICE_EXPORT DocumentExporter {
public:
    DocumentExporter();
    virtual ~DocumentExporter();

    DocumentExporter(const DocumentExporter&) = delete;
    DocumentExporter& operator=(const DocumentExporter&) = delete;

    // By the parameters' EExportKind; false for any other kind. What the
    // export writes appears in the target folder only when it succeeded; a
    // failed export leaves that folder untouched.
    bool exportScene(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters);

    bool exportMesh(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters);
    bool exportQuadMesh(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters);
    bool exportPointCloud(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters);
    bool exportImage(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters);
    bool exportVideo(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters);
    bool exportScanProject(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters);

    // The exporter program of scan projects: the program file in the
    // application's folder, or the one set for tests.
    static QString scanProjectExporterProgram();
    // The longest the scan-project export waits for the program to finish.
    static constexpr int kScanProjectTimeoutMs = 60 * 60 * 1000;

private:
    bool exportByKind(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters);
};

namespace Testing {
// Test hook: runs the given program in place of the exporter program of scan
// projects; an empty path restores the program in the application's folder.
KVL_APP_SERVICE_EXPORT void SetScanProjectExporterProgram(const QString& path);
} // namespace Testing

} // namespace Kvl::Services
