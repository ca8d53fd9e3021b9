/*
 * Keeps a scene's defect list behind one mutex and answers queries about it. setDefects stores the
 * list with the model id and geometry version it was found on, and validLocked compares both with
 * the main model at each query that depends on them. Once the geometry moves on, count, ids and
 * defectsAt return nothing, while defect, partCount and reportFixed still work on the stored
 * entries. m_byFace maps a face to positions in m_defects, so the two have to change together.
 */
#include "tools/defect/DefectManager.h"

#include "model/ModelHolder.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>

#include <algorithm>

namespace Mavix::Graphics {

IDefectManager::~IDefectManager() = default;

// On false the two outputs are left as they were. The smart pointer holds the node while its id
// and version are read.
bool MainModelVersion(QvmScene* scene, int32_t& modelId, uint64_t& version)
{
    if (scene == nullptr)
        return false;
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node = scene->getMainModelInternal();
    auto* model = dynamic_cast<QvmModel*>(node.get());
    if (model == nullptr)
        return false;
    modelId = model->getModelId();
    version = model->holder()->version.load();
    return true;
}

// The caller must already hold m_mutex, which is not recursive. A list found at version 7 stops
// being valid as soon as the model reports version 8, or when another model becomes the main one.
bool DefectManager::validLocked() const
{
    if (m_state != eListValid)
        return false;
    int32_t modelId = -1;
    uint64_t version = 0;
    return MainModelVersion(m_scene, modelId, version) && modelId == m_modelId && version == m_version;
}

int32_t DefectManager::listState() const
{
    // Staleness through an edit is worked out per call and not written back to m_state.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == eListValid && !validLocked())
        return eListStale;
    return m_state;
}

int64_t DefectManager::count(uint32_t typeMask, uint32_t stateMask) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!validLocked())
        return 0;
    return std::count_if(m_defects.begin(), m_defects.end(),
                         [&](const auto& d) { return (d->type & typeMask) != 0 && (d->state & stateMask) != 0; });
}

Objects::DefectIdList DefectManager::ids(uint32_t typeMask, uint32_t stateMask) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Objects::DefectIdList list;
    if (!validLocked())
        return list;
    for (const auto& d : m_defects)
        if ((d->type & typeMask) != 0 && (d->state & stateMask) != 0)
            list.push_back(d->id);
    return list;
}

// Looks through the stored entries without a validity check, so a stale list still answers. The
// caller gets a copy, which a later reportFixed does not change.
Objects::DefectPtr DefectManager::defect(uint32_t id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& d : m_defects)
        if (d->id == id)
            return std::make_shared<const Objects::Defect>(*d);
    return nullptr;
}

Objects::DefectPtrList DefectManager::defectsAt(const Objects::OctreeNodeAddress& address, int32_t element) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Objects::DefectPtrList found;
    // The sign is tested before the cast below, which would turn -1 into a huge face number.
    if (element < 0 || address.modelId != m_modelId || !validLocked())
        return found;
    // A face can belong to several defects, hence a range and not a single entry.
    const auto range = m_byFace.equal_range(uint32_t(element));
    for (auto it = range.first; it != range.second; ++it)
        found.push_back(std::make_shared<const Objects::Defect>(*m_defects[it->second]));
    return found;
}

uint32_t DefectManager::skippedTypes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Without a valid list every type counts as skipped, since nothing is known about any of them.
    return validLocked() ? m_settings.skipMask : uint32_t(Objects::eDefectAllTypes);
}

uint32_t DefectManager::partCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_parts;
}

bool DefectManager::reportFixed(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& d : m_defects)
        if (d->id == id) {
            d->state = Objects::eDefectReportedFixed;
            return true;
        }
    return false;
}

bool DefectManager::removeDefect(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find_if(m_defects.begin(), m_defects.end(), [&](const auto& d) { return d->id == id; });
    if (it == m_defects.end())
        return false;
    m_defects.erase(it);
    // Erasing shifts the positions behind the erased entry: with three defects, removing position
    // 1 moves position 2 to 1. The face index stores positions, so it is rebuilt in full.
    m_byFace.clear();
    for (size_t i = 0; i < m_defects.size(); ++i)
        for (uint32_t f : m_defects[i]->faces)
            m_byFace.emplace(f, i);
    if (m_state == eListValid)
        m_state = eListStale;
    return true;
}

void DefectManager::reset()
{
    // m_nextId is left alone, so ids handed out before a reset do not come back after it.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state = eListNone;
    m_defects.clear();
    m_byFace.clear();
    m_parts = 0;
}

void DefectManager::setDefects(Objects::DefectList defects, uint32_t parts, int32_t modelId, uint64_t version,
                               const DefectDetectionSettings& settings)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = settings;
    m_defects.clear();
    m_byFace.clear();
    for (Objects::Defect& d : defects) {
        // Stays one past the highest id seen: a list with ids 5, 6 and 7 leaves 8.
        m_nextId = std::max(m_nextId, d.id + 1);
        // The size before push_back is the position this defect is about to take, and its faces
        // have to be read before the move below empties it.
        for (uint32_t f : d.faces)
            m_byFace.emplace(f, m_defects.size());
        m_defects.push_back(std::make_shared<Objects::Defect>(std::move(d)));
    }
    m_parts = parts;
    m_modelId = modelId;
    m_version = version;
    m_state = eListValid;
}

DefectDetectionSettings DefectManager::settings() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings;
}

uint32_t DefectManager::nextId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nextId;
}

} // namespace Mavix::Graphics
