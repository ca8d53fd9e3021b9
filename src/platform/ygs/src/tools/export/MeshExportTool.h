/*
 * Setters store the settings, onStart turns down a target that cannot be written, and doWork does
 * the export. It first tries to hand the scene's model straight to the writer; failing that, it
 * bakes any maps into a copy, moves the copy into the target frame, then writes the mesh, the
 * extra maps and the package copy in that order. A step that fails ends the run with its status.
 */
#pragma once

#include "tools/ToolBase.h"
#include "tools/export/MapBake.h"

#include <Mavix/Graphics/IExportTool.h>
#include <Mavix/Graphics/ITransferMapTool.h>

#include <atomic>
#include <string>

namespace Mavix::Graphics {

// Writes the model (or the composite's copy of it) to a mesh file in world or
// UCS coordinates, optionally Y-up, optionally with a package copy beside it.
class MeshExportTool final : public ToolBase<IExportTool>, public ITransferMapTool {
public:
    explicit MeshExportTool(QvmScene* scene);
    // Waits for idle while the members still exist, since a doWork under way reads them.
    ~MeshExportTool() override;

    // IExportTool
    void setCoordSysType(int type) override { m_coordSysType = type; }
    void setYUp(bool yUp) override { m_yUp = yUp; }
    // Wins over setMaps: nothing is baked, and onStart then accepts a non-OBJ target even with the
    // normal map on.
    void setNoMaps(bool noMaps) override { m_noMaps = noMaps; }
    void setOutput(const std::wstring& target, const std::wstring& packageCopy,
                   const std::wstring& textureBaseName) override;
    void setNoMapSource(bool noMapSource) override { m_noMapSource = noMapSource; }

    // ITransferMapTool
    void setMaps(bool diffuse, bool normal, bool displacement) override;
    void setMapOptions(bool ambientOcclusionMap, bool ambientOcclusionInDiffuse) override;
    void setMapOptionC(bool luminanceNormalized) override { m_luminanceNormalized = luminanceNormalized; }
    void setMapSize(int width, int height) override;
    void setMultipleImages(bool multiple) override { m_multipleImages = multiple; }
    void setMapSource(const std::wstring& packagePath) override { m_mapSource = packagePath; }
    bool isRunning() const override { return m_running.load(); }
    float progress() const override { return m_progress.load(); }

protected:
    int32_t onStart() override;
    int32_t doWork() override;

private:
    bool bakesMaps() const;
    // True means the writer has run and status holds its result, failure included, so doWork does
    // not try again with a copy.
    bool writeInPlace(int32_t& status);
    int32_t bakeMaps(IO::ModelData& copy, const std::shared_ptr<IO::ModelData>& working, MapBake::ExtraMaps& extra);
    // Must follow the mesh write, because it reads the material library beside the target and adds
    // its entries after each map_Kd line: rock.obj gets rock_normal.png, entered in rock.mtl.
    int32_t writeExtraMaps(const MapBake::ExtraMaps& extra);

    int m_coordSysType = eCoordSysWorld;
    bool m_yUp = false;
    bool m_noMaps = false;
    bool m_noMapSource = false;
    std::wstring m_target;
    std::wstring m_packageCopy;
    std::wstring m_textureBaseName;

    bool m_diffuse = false;
    bool m_normal = false;
    bool m_displacement = false;
    bool m_ambientOcclusionMap = false;
    bool m_ambientOcclusionInDiffuse = false;
    bool m_luminanceNormalized = false;
    int m_mapWidth = 1024;
    int m_mapHeight = 1024;
    bool m_multipleImages = false;
    std::wstring m_mapSource;
    // True during the bake alone, not while files are written.
    std::atomic<bool> m_running{false};
    // Set to 1 when the bake ends, even if it failed.
    std::atomic<float> m_progress{0.0f};
};

} // namespace Mavix::Graphics
