#pragma once

#include <kvl_app_edit_export.h>

#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace Mavix::Graphics {
class QvmScene;
}

namespace Kvl::Services {
class OBJExportParameters;
}

namespace Kvl::AppEdit {

// Turns the scene's main model into one zip archive meant to fit an upload
// budget: estimates the decimation, exports a textured OBJ (and a package
// copy), shrinks the textures and zips the OBJ folder. Everything it writes
// lies in a private temporary folder (mode 0700, removed with the packer).
// Pack runs on the caller's thread; one worker uses a packer at a time.
class KVL_APP_EDIT_EXPORT ModelPacker {
public:
    static constexpr qint64 kBytesPerVertex = 130;
    static constexpr qint64 kBytesPerFace = 70;
    static constexpr int kMainTextureSize = 4096;

    explicit ModelPacker(Mavix::Graphics::QvmScene* scene);
    virtual ~ModelPacker();

    ModelPacker(const ModelPacker&) = delete;
    ModelPacker& operator=(const ModelPacker&) = delete;

    // The files' base name is made from the title (never the title itself).
    virtual void SetName(const QString& title);
    virtual QString GetName() const;
    virtual void SetTextureSize(int size);
    virtual int GetTextureSize() const;
    virtual void SetSizeLimitInMB(int limit);
    virtual int GetSizeLimitInMB() const;
    virtual void SetWithMeshPackage(bool enabled);
    virtual bool IsWithMeshPackage() const;
    // The viewer service's form: files named "main", maps always rebaked at
    // the main size with a normal map, only the main textures kept.
    virtual void SetMainMode(bool enabled);
    virtual bool IsMainMode() const;

    // Share of faces to remove so that the estimated OBJ fits maxBytes.
    virtual double EstimateDecimation(qint64 maxBytes) const;
    static double DecimationFor(qint64 vertices, qint64 faces, qint64 maxBytes);

    // In main mode, removes every texture but the main model's ("main-..."
    // and the exporter's "main_..." maps) and every material file but the
    // main model's, which the OBJ names for its maps.
    virtual void KeepMainTextures(const QString& folder) const;
    // Scales textures wider than maxWidth into a maxWidth square, keeping their shape.
    virtual void DownsizeTextures(const QString& folder, int maxWidth) const;
    virtual bool ExportModel(const QString& packFolder, const QString& objFolder, double decimation);

    // The archive and the package copy (empty unless written); both empty on
    // failure, with the reason in LastError. Valid while the packer lives.
    QPair<QString, QString> Pack();
    const QString& LastError() const { return m_error; }
    QString Folder() const;

private:
    Mavix::Graphics::QvmScene* m_scene;
    QString m_name = QStringLiteral("model");
    QTemporaryDir m_folder;
    int m_textureSize = kMainTextureSize;
    int m_sizeLimitInMB = 50;
    bool m_mainMode = false;
    bool m_withMeshPackage = true;
    QString m_meshPackagePath;
    std::unique_ptr<Kvl::Services::OBJExportParameters> m_parameters;
    QString m_error;
};

} // namespace Kvl::AppEdit
