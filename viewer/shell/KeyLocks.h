// The state of the Caps Lock, Num Lock and Scroll Lock keys, where the
// desktop tells it (X11); false when it cannot be known.
#pragma once

namespace klr {
bool QueryKeyLocks(bool& caps, bool& num, bool& scroll);
} // namespace klr
