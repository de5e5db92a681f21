// Look-up in the maps of owned objects that the font, level and operation
// tables keep behind a pointer: the object stored under key, or null (also
// when there is no map).
#pragma once
#include <memory>

namespace klr {

template <class Map, class Key>
typename Map::mapped_type::element_type* FindOwned(const std::unique_ptr<Map>& map, const Key& key)
{
    if (!map)
        return nullptr;
    auto it = map->find(key);
    return it == map->end() ? nullptr : it->second.get();
}

} // namespace klr
