// The four report generations, named once: the header's generation code of
// each, and the name the viewer shows and matches its document types by.
#pragma once
#include <optional>

#include "WinTypes.h"

namespace klr {

enum class Generation { Tech10, Tech16, Tech20, Tech35 };

// The generation of a header's generation code: 0 and 1 are tech 10, 2
// tech 16, 3 tech 20, 4 tech 35; any other code is none.
constexpr std::optional<Generation> GenerationOfCode(WORD code)
{
    switch (code) {
    case 0:
    case 1:
        return Generation::Tech10;
    case 2:
        return Generation::Tech16;
    case 3:
        return Generation::Tech20;
    case 4:
        return Generation::Tech35;
    default:
        return std::nullopt;
    }
}

// "tech 10", "tech 16", "tech 20" or "tech 35".
constexpr const char* GenerationName(Generation generation)
{
    switch (generation) {
    case Generation::Tech16:
        return "tech 16";
    case Generation::Tech20:
        return "tech 20";
    case Generation::Tech35:
        return "tech 35";
    case Generation::Tech10:
        break;
    }
    return "tech 10";
}

} // namespace klr
