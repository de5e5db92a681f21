/*
 * Turns the record structs into payload bytes, with every integer written low byte first whatever
 * the host's order. Fixed fields come first, and texts or lists follow, their lengths announced in
 * the fixed part or just before them. The order of the Put calls is therefore the file format
 * itself. Borders and text runs can also end in an extension block, which a flag bit announces.
 */
#include "RecordBuilders.h"

namespace klrtest {
namespace {
void Put8(Bytes& b, std::uint8_t v)
{
    b.push_back(v);
}
void Put16(Bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v)
{
    // 0x00010203 becomes 03 02 01 00. Callers cast signed values first, so -1 becomes four bytes
    // of FF.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutText(Bytes& b, const std::string& s)
{
    b.insert(b.end(), s.begin(), s.end());
}
} // namespace

Bytes FontRecord::Payload() const
{
    Bytes b;
    Put16(b, id);
    Put16(b, static_cast<std::uint16_t>(style));
    Put16(b, size);
    // An override changes only the stored length: with 3 for "Arial" the five letters are still
    // written.
    Put16(b, static_cast<std::uint16_t>(faceLengthOverride.value_or(static_cast<std::int16_t>(face.size()))));
    PutText(b, face);
    return b;
}

Bytes PageRecord::Payload() const
{
    Bytes b;
    Put32(b, static_cast<std::uint32_t>(start));
    Put32(b, static_cast<std::uint32_t>(end));
    Put32(b, static_cast<std::uint32_t>(top));
    Put16(b, height);
    Put16(b, number);
    Put16(b, orientation);
    // Six zero words bring the 18 bytes so far to the record's 30.
    for (int i = 0; i < 6; ++i)
        Put16(b, 0);
    return b;
}

Bytes LevelRecord::Payload() const
{
    Bytes b;
    Put16(b, level);
    Put16(b, static_cast<std::uint16_t>(nameLengthOverride.value_or(static_cast<std::int16_t>(name.size()))));
    Put32(b, static_cast<std::uint32_t>(id));
    Put32(b, static_cast<std::uint32_t>(parentId));
    // The name follows both ids, although its length stands before them.
    PutText(b, name);
    return b;
}

Bytes OperationRecord::Payload() const
{
    Bytes b;
    Put16(b, code);
    Put16(b, static_cast<std::uint16_t>(nameLengthOverride.value_or(static_cast<std::int16_t>(name.size()))));
    PutText(b, name);
    return b;
}

Bytes ParagraphRecord::Payload() const
{
    Bytes b;
    Put16(b, static_cast<std::uint16_t>(reserved1));
    Put16(b, static_cast<std::uint16_t>(reserved2));
    Put16(b, static_cast<std::uint16_t>(tabCountOverride.value_or(static_cast<std::int16_t>(tabs.size()))));
    Put16(b, static_cast<std::uint16_t>(spacingMode));
    for (auto t : tabs)
        Put16(b, static_cast<std::uint16_t>(t));
    return b;
}

Bytes BorderRecord::Payload() const
{
    Bytes b;
    Put16(b, x1);
    Put16(b, x2);
    Put16(b, y1);
    Put16(b, y2);
    Put16(b, width);
    Put16(b, static_cast<std::uint16_t>(side));
    Put16(b, static_cast<std::uint16_t>(style));
    Put16(b, static_cast<std::uint16_t>(thick));
    Put16(b, static_cast<std::uint16_t>(levelCountOverride.value_or(static_cast<std::int16_t>(levels.size()))));
    // Works on a copy, so the struct's own flags stay as the caller set them.
    std::uint8_t f = flags;
    if (extension)
        f |= 0x10;
    Put8(b, f);
    for (auto v : levels)
        Put32(b, static_cast<std::uint32_t>(v));
    // The list depends on the extension: without one, even a filled list is left out. Bit 0x20 set
    // by the caller with an empty list writes a count of 0.
    if (extension) {
        std::uint8_t e = *extension;
        if (!list.empty())
            e |= 0x20;
        Put8(b, e);
        Put8(b, 0);
        Put16(b, 0);
        if (e & 0x20) {
            Put16(b, static_cast<std::uint16_t>(list.size()));
            for (auto v : list)
                Put16(b, static_cast<std::uint16_t>(v));
        }
    }
    return b;
}

Bytes TextRunRecord::Payload() const
{
    Bytes b;
    Put16(b, fontId);
    Put16(b, secondId);
    Put16(b, static_cast<std::uint16_t>(left));
    Put16(b, static_cast<std::uint16_t>(top));
    Put16(b, static_cast<std::uint16_t>(right));
    Put16(b, static_cast<std::uint16_t>(bottom));
    Put16(b, textLengthOverride.value_or(static_cast<std::uint16_t>(text.size())));
    Put16(b, tabCountOverride.value_or(static_cast<std::uint16_t>(tabs.size())));
    Put16(b, levelCountOverride.value_or(static_cast<std::uint16_t>(levels.size())));
    Put32(b, static_cast<std::uint32_t>(runId));
    std::uint8_t f = flags;
    // Unlike in a border, operations or a layout code alone are enough to bring in the extension
    // block.
    if (extension || !operations.empty() || layoutCode)
        f |= 0x20;
    Put8(b, f);
    PutText(b, text);
    for (auto t : tabs)
        Put16(b, static_cast<std::uint16_t>(t));
    for (auto v : levels)
        Put32(b, static_cast<std::uint32_t>(v));
    // Tests the final flags, so a caller who sets 0x20 by hand gets a block too, with an extension
    // byte of 0 if nothing else is set. Two operations and no layout code give 0x20, three zero
    // bytes, the count 2 and two words, 10 bytes in all.
    if (f & 0x20) {
        std::uint8_t e = extension.value_or(0);
        if (!operations.empty())
            e |= 0x20;
        if (layoutCode)
            e |= 0x40;
        Put8(b, e);
        Put8(b, 0);
        Put16(b, 0);
        if (e & 0x20) {
            Put16(b, static_cast<std::uint16_t>(operations.size()));
            for (auto v : operations)
                Put16(b, static_cast<std::uint16_t>(v));
        }
        // Bit 0x40 set through extension without a layout code still writes its byte, as 0, so the
        // block keeps the length its bits promise.
        if (e & 0x40)
            Put8(b, static_cast<std::uint8_t>(layoutCode.value_or(0)));
    }
    return b;
}

Bytes PictureRecord::Payload() const
{
    Bytes b;
    Put16(b, static_cast<std::uint16_t>(type));
    Put16(b, x);
    Put16(b, y);
    Put16(b, width);
    Put16(b, height);
    // The size stands before the two extents, while the bits themselves close the record.
    Put16(b, static_cast<std::uint16_t>(bitsSizeOverride.value_or(static_cast<std::int16_t>(bits.size()))));
    Put16(b, extX);
    Put16(b, extY);
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

} // namespace klrtest
