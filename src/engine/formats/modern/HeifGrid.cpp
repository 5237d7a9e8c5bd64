/*
 * Finds whether a HEIF file's primary item is a grid of tiles, and if so the grid's whole size and
 * the size of its tiles, by walking the ISO media boxes directly. The top-level meta box gives
 * pitm (the primary item) and iinf (item types); for a grid, iloc locates its descriptor (in the
 * file or in idat), iref's first dimg reference names a tile, and iprp's ipma links that tile to
 * an ispe property holding its size. A file without meta, pitm or iinf, or whose primary item is
 * not a grid, yields no grid; a grid lacking iloc, iref, iprp or a tile size fails the load.
 */
#include "formats/modern/HeifGrid.h"

#include <algorithm>
#include <string>
#include <vector>

#include "formats/registry/ByteReader.h"

namespace dotsmith {

namespace {

// One box of the ISO media file format: its four-letter type and what it holds.
struct Box {
    std::string type;
    std::span<const uint8_t> body;
};

std::vector<Box> ChildBoxes(std::span<const uint8_t> bytes) {
    std::vector<Box> boxes;
    ByteReader in(bytes, "HEIF");
    // Eight bytes is the shortest box header: a 32-bit size and the type.
    while (in.Remaining() >= 8) {
        const size_t start = in.Position();
        uint64_t size = in.U32BE();
        const auto type = in.Bytes(4);
        std::string name(type.begin(), type.end());
        // A size of 1 means a 64-bit size follows the type, making a 16-byte header.
        if (size == 1) {
            const uint64_t high = in.U32BE();
            size = high << 32 | in.U32BE();
        } else if (size == 0) {
            size = bytes.size() - start;  // up to the end
        }
        // The header is 8 or 16 bytes; e.g. a box of size 32 at offset 0 with an 8-byte header
        // gets a 24-byte body.
        const size_t header = in.Position() - start;
        if (size < header) in.Fail("a box is shorter than its header");
        // A box reaching past its container is cut there, as libheif reads it.
        size = std::min<uint64_t>(size, bytes.size() - start);
        boxes.push_back({std::move(name), bytes.subspan(in.Position(), size_t(size) - header)});
        // Moving to start plus size steps over the body, landing on the next sibling box.
        in.Seek(start + size_t(size));
    }
    return boxes;
}

// The first box of that type, or nullptr; the pointer lives only as long as the vector.
const Box* Find(const std::vector<Box>& boxes, const char* type) {
    const auto found = std::find_if(boxes.begin(), boxes.end(), [type](const Box& box) { return box.type == type; });
    return found == boxes.end() ? nullptr : &*found;
}

// A box with a version and flags before its content.
struct FullBox {
    // The version takes one byte and the flags the next three, big-endian.
    explicit FullBox(const Box& box) : in(box.body, "HEIF") {
        version = in.U8();
        flags = uint32_t(in.U8()) << 16;
        flags |= in.U16BE();
    }
    // Item numbers take 16 bits in the first versions of a box, 32 after.
    uint32_t ItemId(int wideFromVersion) { return version >= wideFromVersion ? in.U32BE() : in.U16BE(); }
    // A big-endian number of the given byte width; a width of 0 reads nothing and gives 0, as
    // iloc's absent base and index fields need.
    uint64_t Field(int bytes) {
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | in.U8();
        return value;
    }

    ByteReader in;
    int version = 0;
    uint32_t flags = 0;
};

uint32_t PrimaryItem(const Box& pitm) { return FullBox(pitm).ItemId(1); }

std::string ItemType(const Box& iinf, uint32_t item) {
    FullBox info(iinf);
    // The entry count is 16 bits in version 0 and 32 bits after.
    const size_t count = info.version == 0 ? info.in.U16BE() : info.in.U32BE();
    const auto entries = ChildBoxes(iinf.body.subspan(info.in.Position()));
    // Neither the declared count nor the boxes actually present are exceeded.
    for (size_t i = 0; i < std::min(count, entries.size()); ++i) {
        if (entries[i].type != "infe") continue;
        FullBox entry(entries[i]);
        if (entry.version < 2) continue;  // the first versions name no item type
        // The id is 16 bits in version 2 and 32 bits from version 3.
        const uint32_t id = entry.ItemId(3);
        entry.in.Skip(2);  // protection
        const auto type = entry.in.Bytes(4);
        if (id == item) return std::string(type.begin(), type.end());
    }
    // An item not found gets an empty type, which never matches "grid".
    return "";
}

// The item's data, from the file or from the meta box's own data box. As
// libheif reads it, data said to lie in the data box runs on past its end
// into the file.
std::span<const uint8_t> ItemData(const Box& iloc, const Box* idat, std::span<const uint8_t> file, uint32_t item) {
    FullBox location(iloc);
    const uint8_t sizes = location.in.U8();
    const uint8_t moreSizes = location.in.U8();
    // Each size is in bytes and sits in a nibble; e.g. a first byte of 0x44 gives 4-byte offsets
    // and 4-byte lengths.
    const int offsetSize = sizes >> 4, lengthSize = sizes & 15, baseSize = moreSizes >> 4;
    const int indexSize = location.version >= 1 ? moreSizes & 15 : 0;
    const uint32_t count = location.version < 2 ? location.in.U16BE() : location.in.U32BE();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = location.ItemId(2);
        // The construction method, only from version 1: 0 takes offsets from the file's start, 1
        // from the start of idat's body.
        const int method = location.version >= 1 ? location.in.U16BE() & 15 : 0;
        location.in.Skip(2);  // data reference
        const uint64_t base = location.Field(baseSize);
        const uint16_t extents = location.in.U16BE();
        // Every extent of every entry is read, so the reader stays in step past items that are not
        // the one wanted.
        for (uint16_t e = 0; e < extents; ++e) {
            location.Field(indexSize);
            const uint64_t offset = base + location.Field(offsetSize);
            const uint64_t length = location.Field(lengthSize);
            // Only the first extent of the wanted item is used.
            if (id != item || e > 0) continue;
            const std::span<const uint8_t> source = method == 0             ? file
                                                    : method == 1 && idat ? file.subspan(size_t(idat->body.data() - file.data()))
                                                                          : std::span<const uint8_t>();
            if (offset > source.size()) location.in.Fail("an item's data lies past the end of the file");
            // The length is cut to what remains of the source.
            return source.subspan(size_t(offset), size_t(std::min<uint64_t>(length, source.size() - offset)));
        }
    }
    // Reached when iloc has no entry for the item.
    location.in.Fail("the grid has no data");
}

// The first item the item's references of that type lead to.
std::optional<uint32_t> FirstReference(const Box& iref, uint32_t item, const char* type) {
    FullBox references(iref);
    for (const Box& reference : ChildBoxes(iref.body.subspan(references.in.Position()))) {
        if (reference.type != type) continue;
        ByteReader in(reference.body, "HEIF");
        // Both ids are 16 bits in iref version 0 and 32 bits after.
        const uint32_t from = references.version == 0 ? in.U16BE() : in.U32BE();
        const uint16_t count = in.U16BE();
        // The first reference box of the type that starts at the item and names at least one
        // target gives its first target.
        if (from == item && count > 0) return references.version == 0 ? in.U16BE() : in.U32BE();
    }
    return std::nullopt;
}

// The item's size as its 'ispe' property gives it.
std::optional<PictureSize> ItemSize(const Box& iprp, uint32_t item) {
    const auto boxes = ChildBoxes(iprp.body);
    const Box* ipco = Find(boxes, "ipco");
    const Box* ipma = Find(boxes, "ipma");
    if (!ipco || !ipma) return std::nullopt;
    const auto properties = ChildBoxes(ipco->body);
    FullBox associations(*ipma);
    // ipma's entry count is always 32 bits; item ids are 16 bits in version 0 and 32 after.
    const uint32_t entries = associations.in.U32BE();
    for (uint32_t i = 0; i < entries; ++i) {
        const uint32_t id = associations.ItemId(1);
        const uint8_t count = associations.in.U8();
        for (uint8_t a = 0; a < count; ++a) {
            // Flags bit 0 chooses 16-bit associations with a 15-bit index, else 8-bit with a 7-bit
            // index; the top bit, masked off, marks the property essential.
            const size_t index = (associations.flags & 1) ? associations.in.U16BE() & 0x7FFF : associations.in.U8() & 0x7F;
            // Indices count from 1 into ipco's children; 0 names no property.
            if (id != item || index == 0 || index > properties.size() || properties[index - 1].type != "ispe") continue;
            FullBox ispe(properties[index - 1]);
            const uint32_t width = ispe.in.U32BE();
            const uint32_t height = ispe.in.U32BE();
            // Sizes beyond INT32_MAX are held at INT32_MAX, so the int conversion cannot go
            // negative.
            return PictureSize{int(std::min<uint32_t>(width, INT32_MAX)), int(std::min<uint32_t>(height, INT32_MAX))};
        }
    }
    return std::nullopt;
}

PictureSize GridSize(std::span<const uint8_t> descriptor) {
    ByteReader in(descriptor, "HEIF");
    in.Skip(1);  // version
    // Flags bit 0 chooses 32-bit width and height fields over 16-bit ones.
    const bool wide = in.U8() & 1;
    in.Skip(2);  // rows and columns
    const uint32_t width = wide ? in.U32BE() : in.U16BE();
    const uint32_t height = wide ? in.U32BE() : in.U16BE();
    return {int(std::min<uint32_t>(width, INT32_MAX)), int(std::min<uint32_t>(height, INT32_MAX))};
}

}  // namespace

std::optional<HeifGrid> ReadPrimaryGrid(std::span<const uint8_t> bytes) {
    const auto top = ChildBoxes(bytes);
    const Box* meta = Find(top, "meta");
    if (!meta) return std::nullopt;
    // meta is a full box, so its children start after the version and flags.
    FullBox metaHeader(*meta);
    const auto boxes = ChildBoxes(meta->body.subspan(metaHeader.in.Position()));
    const Box* pitm = Find(boxes, "pitm");
    const Box* iinf = Find(boxes, "iinf");
    if (!pitm || !iinf) return std::nullopt;
    const uint32_t primary = PrimaryItem(*pitm);
    if (ItemType(*iinf, primary) != "grid") return std::nullopt;
    const Box* iloc = Find(boxes, "iloc");
    const Box* iref = Find(boxes, "iref");
    const Box* iprp = Find(boxes, "iprp");
    if (!iloc || !iref || !iprp) FailLoad("HEIF", "the grid lacks its description");
    HeifGrid grid{GridSize(ItemData(*iloc, Find(boxes, "idat"), bytes, primary)), {}};
    // The first tile the grid derives from stands for every tile's size.
    const std::optional<uint32_t> tile = FirstReference(*iref, primary, "dimg");
    const std::optional<PictureSize> tileSize = tile ? ItemSize(*iprp, *tile) : std::nullopt;
    if (!tileSize) FailLoad("HEIF", "the grid's tiles have no size");
    grid.tile = *tileSize;
    return grid;
}

}  // namespace dotsmith
