#pragma once

#include <Mavix/Graphics/IDefectManager.h>
#include <Mavix/Graphics/IDefectTool.h>

#include <cstdint>
#include <map>
#include <mutex>

namespace Mavix::Graphics {

class QvmScene;

// The scene's defect list, tied to the model id and geometry version it was
// found on.
class DefectManager final : public IDefectManager {
public:
    explicit DefectManager(QvmScene* scene) : m_scene(scene) {}

    int32_t listState() const override;
    int64_t count(uint32_t typeMask, uint32_t stateMask) const override;
    Objects::DefectIdList ids(uint32_t typeMask, uint32_t stateMask) const override;
    Objects::DefectPtr defect(uint32_t id) const override;
    Objects::DefectPtrList defectsAt(const Objects::OctreeNodeAddress& address, int32_t element) const override;
    uint32_t skippedTypes() const override;
    uint32_t partCount() const override;
    bool reportFixed(uint32_t id) override;
    bool removeDefect(uint32_t id) override;
    void reset() override;

    // A new list found on the main model's geometry as it is now.
    void setDefects(Objects::DefectList defects, uint32_t parts, int32_t modelId, uint64_t version,
                    const DefectDetectionSettings& settings);
    // The settings of the analysis that found the list.
    DefectDetectionSettings settings() const;
    // The first id free for the next list, so that ids are never reused.
    uint32_t nextId() const;

private:
    bool validLocked() const;

    QvmScene* m_scene;
    mutable std::mutex m_mutex;
    int32_t m_state = eListNone;
    std::vector<std::shared_ptr<Objects::Defect>> m_defects;
    std::multimap<uint32_t, size_t> m_byFace;
    uint32_t m_parts = 0;
    int32_t m_modelId = -1;
    uint64_t m_version = 0;
    uint32_t m_nextId = 1;
    DefectDetectionSettings m_settings;
};

// The main model's id and geometry version; false without a main model.
bool MainModelVersion(QvmScene* scene, int32_t& modelId, uint64_t& version);

} // namespace Mavix::Graphics
