// What the level tree needs from the box it fills: the engine calls only
// these two operations, and the viewer's owner-drawn combo box implements
// them. Keeps the engine free of any widget library.
#pragma once
#include <string>

#include "WinTypes.h"

namespace klr {

class LevelComboTarget {
public:
    virtual ~LevelComboTarget() = default;
    // Empties the list (the box's reset message).
    virtual void ResetContent() = 0;
    // Adds one entry: its text, colour, sort key and the id it stands for.
    virtual int AddItem(const std::string& text, DWORD colour, double sortKey, long id) = 0;
};

} // namespace klr
