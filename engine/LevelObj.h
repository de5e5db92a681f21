// The level tree: the values of up to six filter levels (level, id, parent
// id, name), keyed by the text "<level>_<id>", with the ids of each level in
// file order and which level has children at which other level.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WinTypes.h"

namespace klr {
class LevelComboTarget;
}

class CLevelObj {
public:
    // Parses a level record payload; 0 for a NULL payload or one below 12
    // bytes (nothing changes), else the length.
    short Parse(const BYTE* payload, WORD length);

    std::string m_strName;
    WORD m_nLevel = 0;
    int m_nId = 0;
    int m_nParentId = 0;
};

class CLevelMap {
public:
    using Map = std::map<std::string, std::unique_ptr<CLevelObj>>;
    static constexpr int kLevels = 6;

    CLevelMap();
    ~CLevelMap();

    // The key of a value: "%d_%ld" of its level and id.
    static std::string MakeKey(int level, long id);

    // Stores a copy of pLevel, lists its id for its level and marks its
    // parent's level as having children at this level. Values whose level
    // lies outside 1 to 6 are not stored.
    void AddLevel(const CLevelObj* pLevel);
    // The first level from 1 to 5 that holds id; 0 when none does.
    WORD FindLevelOfId(long id) const;
    CLevelObj* GetLevel(int level, long id) const;
    // Fills pCombo with the values of level, narrowed to the children of
    // parentId (0: every value of the level).
    void FillCombo(klr::LevelComboTarget* pCombo, int level, long parentId) const;
    void RemoveAll();

    std::unique_ptr<Map> m_pMap;
    std::array<std::vector<LONG>, kLevels> m_pLevelIds; // ids of level k + 1, file order
    int m_bHasChild[5][6] = {}; // [parent level - 1][child level - 1]
};
