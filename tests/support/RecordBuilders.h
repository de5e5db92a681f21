// Typed payload builders for every record type of a report file. Each
// struct holds the fields of one record with usable defaults; Payload()
// gives its little-endian bytes (without the 3-byte record head; frame
// them with Record of the report writer). Counts
// default to the sizes of the lists they count; set the *Override members
// to write a count or length that disagrees with the bytes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ReportWriter.h"

namespace klrtest {

struct FontRecord {
    std::uint16_t id = 1;
    std::int16_t style = 0; // bit 0 bold, 1 italic, 2 underline
    std::uint16_t size = 10;
    std::string face = "Arial";
    std::optional<std::int16_t> faceLengthOverride;
    Bytes Payload() const;
};

inline FontRecord Font(std::uint16_t id, std::int16_t style, std::uint16_t size, const std::string& face)
{
    FontRecord f;
    f.id = id;
    f.style = style;
    f.size = size;
    f.face = face;
    return f;
}

struct PageRecord {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t top = 0;
    std::uint16_t height = 0;
    std::uint16_t number = 1;
    std::uint16_t orientation = 1;
    Bytes Payload() const; // 30 bytes
};

struct LevelRecord {
    std::uint16_t level = 1;
    std::int32_t id = 1;
    std::int32_t parentId = 0;
    std::string name;
    std::optional<std::int16_t> nameLengthOverride;
    Bytes Payload() const;
};

struct OperationRecord {
    std::uint16_t code = 1;
    std::string name;
    std::optional<std::int16_t> nameLengthOverride;
    Bytes Payload() const;
};

struct ParagraphRecord {
    std::int16_t reserved1 = 0;
    std::int16_t reserved2 = -1;
    std::int16_t spacingMode = 1;
    std::vector<std::int16_t> tabs;
    std::optional<std::int16_t> tabCountOverride;
    Bytes Payload() const;
};

struct BorderRecord {
    std::uint16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0, width = 1;
    std::int16_t side = 6, style = 0, thick = 0;
    std::uint8_t flags = 0; // 0x02 with obs., 0x01 without, 0x04 not presented, 0x08 action frame
    std::vector<std::int32_t> levels;
    std::optional<std::uint8_t> extension; // written with flag 0x10
    std::vector<std::int16_t> list; // written with extension bit 0x20
    std::optional<std::int16_t> levelCountOverride;
    Bytes Payload() const;
};

struct TextRunRecord {
    std::uint16_t fontId = 1;
    std::uint16_t secondId = 0;
    std::int16_t left = 0, top = 0, right = 1000, bottom = -200;
    std::string text;
    std::vector<std::int16_t> tabs;
    std::vector<std::int32_t> levels;
    std::int32_t runId = 0;
    std::uint8_t flags = 0; // 0x02, 0x01, 0x04, 0x08 block start, 0x10 action frame
    std::optional<std::uint8_t> extension; // written with flag 0x20
    std::vector<std::int16_t> operations; // written with extension bit 0x20
    std::optional<std::int8_t> layoutCode; // written with extension bit 0x40
    std::optional<std::uint16_t> textLengthOverride;
    std::optional<std::uint16_t> tabCountOverride;
    std::optional<std::uint16_t> levelCountOverride;
    Bytes Payload() const;
};

struct PictureRecord {
    std::int16_t type = 6;
    std::uint16_t x = 0, y = 0, width = 0, height = 0;
    std::uint16_t extX = 0, extY = 0;
    Bytes bits;
    std::optional<std::int16_t> bitsSizeOverride;
    Bytes Payload() const;
};

} // namespace klrtest
