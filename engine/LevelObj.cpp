/*
 * Reads filter level records and keeps copies of them as a tree for filling combo boxes. The map,
 * the id lists and the child matrix describe the same values, so adding and clearing touch all
 * three. Parents have to be added before their children, because the link is looked up when the
 * child is added.
 */
#include "LevelObj.h"

#include "LevelComboTarget.h"
#include "OwnedMap.h"
#include "ReportLayout.h"

short CLevelObj::Parse(const BYTE* payload, WORD length)
{
    // Read as signed 16 bits, a length of 32768 or more turns negative and is refused too.
    if (!payload || static_cast<short>(length) < klr::MIN_LEVEL)
        return 0;
    const klr::ByteSpan p(payload, static_cast<short>(length));
    m_nLevel = p.U16(0);
    m_nId = p.I32(4);
    m_nParentId = p.I32(8);
    m_strName = p.String(12, p.I16(2)); // cut at the payload's end
    return static_cast<short>(length);
}

CLevelMap::CLevelMap() : m_pMap(std::make_unique<Map>()) { }

CLevelMap::~CLevelMap()
{
    RemoveAll();
}

std::string CLevelMap::MakeKey(int level, long id)
{
    return std::to_string(level) + "_" + std::to_string(id);
}

void CLevelMap::AddLevel(const CLevelObj* pLevel)
{
    if (!pLevel || !m_pMap)
        return;
    const int level = pLevel->m_nLevel;
    if (level < 1 || level > kLevels)
        return; // no id list or matrix cell exists for it
    auto copy = std::make_unique<CLevelObj>(*pLevel);
    (*m_pMap)[MakeKey(level, pLevel->m_nId)] = std::move(copy); // deletes an older entry
    m_pLevelIds[static_cast<std::size_t>(level - 1)].push_back(pLevel->m_nId);
    // Id 7 on level 2 under parent 3, with "1_3" already stored, sets m_bHasChild[0][1].
    const WORD parent = FindLevelOfId(pLevel->m_nParentId);
    if (parent != 0)
        m_bHasChild[parent - 1][level - 1] = 1;
}

WORD CLevelMap::FindLevelOfId(long id) const
{
    if (!m_pMap)
        return 0;
    // The lowest level wins when several share an id; stopping at 5 keeps the result minus 1
    // inside the five rows of m_bHasChild.
    for (int p = 1; p <= 5; ++p)
        if (m_pMap->count(MakeKey(p, id)))
            return static_cast<WORD>(p);
    return 0;
}

CLevelObj* CLevelMap::GetLevel(int level, long id) const
{
    return klr::FindOwned(m_pMap, MakeKey(level, id));
}

void CLevelMap::FillCombo(klr::LevelComboTarget* pCombo, int level, long parentId) const
{
    if (!pCombo || level < 1 || level > kLevels)
        return;
    // Emptied before the parent is checked, so an unknown parent leaves an empty box instead of
    // the former entries.
    pCombo->ResetContent();
    if (parentId != 0) {
        const WORD p = FindLevelOfId(parentId);
        if (p == 0 || !m_bHasChild[p - 1][level - 1])
            return;
    }
    for (LONG id : m_pLevelIds[static_cast<std::size_t>(level - 1)]) {
        const CLevelObj* entry = GetLevel(level, id);
        if (!entry)
            continue;
        if (parentId == 0 || entry->m_nParentId == parentId)
            pCombo->AddItem(entry->m_strName, 0, static_cast<double>(id), id);
    }
}

void CLevelMap::RemoveAll()
{
    if (m_pMap)
        m_pMap->clear();
    for (auto& row : m_bHasChild)
        for (int& cell : row)
            cell = 0;
    for (auto& ids : m_pLevelIds)
        ids.clear();
}
