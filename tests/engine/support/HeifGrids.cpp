/*
 * Assembles by hand a HEIF file whose primary item is a grid of HEVC tiles, so a test controls the
 * grid's shape, the tile at each place and the size the grid declares. Each distinct tile is
 * encoded by EncodeHeic, and its hvcC box and mdat body are lifted out by FoundBox. EncodeHeicGrid
 * then lays out ftyp, a meta box built by Meta, and one mdat that holds each distinct tile's data
 * once. Meta is built twice: the first build only measures its size, which the tile offsets need.
 */
#include "support/HeifGrids.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/registry/PictureSize.h"

namespace dotsmith::testing {

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low `bytes` bytes of value big-endian, dropping higher ones: Put(out, 0x0102, 2)
// appends 1 then 2.
void Put(Bytes& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

void Put(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void Put(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A box's size counts its own 8-byte header of size and type, so a 4-byte body gives a size of 12.
Bytes BoxOf(std::string_view type, const Bytes& body) {
    Bytes box;
    Put(box, body.size() + 8, 4);
    Put(box, type);
    Put(box, body);
    return box;
}

// A full box's body starts with one version byte and three flag bytes; the flags are always 0
// here.
Bytes FullBoxOf(std::string_view type, int version, const Bytes& body) {
    Bytes full;
    Put(full, uint64_t(version) << 24, 4);
    Put(full, body);
    return BoxOf(type, full);
}

uint32_t BigEndianAt(const Bytes& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The whole box of that type found in the file, or its body alone.
Bytes FoundBox(const Bytes& file, std::string_view type, bool bodyOnly) {
    // std::search finds the first place the four letters appear. The four bytes before it are read
    // as the box's size, so the result starts at the size field.
    const auto at = std::search(file.begin(), file.end(), type.begin(), type.end());
    if (at == file.end() || at - file.begin() < 4) throw std::runtime_error("no box " + std::string(type));
    const size_t start = size_t(at - file.begin()) - 4;
    const size_t size = BigEndianAt(file, start);
    return Bytes(file.begin() + long(start + (bodyOnly ? 8 : 0)), file.begin() + long(start + size));
}

// A coded tile: the decoder's set-up (its 'hvcC' box) and the coded picture.
struct CodedTile {
    Bytes setUp;
    Bytes data;
};

// The whole hvcC box is kept, to be placed among the grid's properties; of mdat only the body is
// kept, the tile's coded data.
CodedTile Code(const RgbaPicture& tile) {
    const Bytes file = EncodeHeic(tile);
    return {FoundBox(file, "hvcC", false), FoundBox(file, "mdat", true)};
}

Bytes Ispe(int width, int height) {
    Bytes body;
    Put(body, uint32_t(width), 4);
    Put(body, uint32_t(height), 4);
    return FullBoxOf("ispe", 0, body);
}

Bytes ItemInfo(uint32_t id, std::string_view type) {
    Bytes body;
    Put(body, id, 2);
    Put(body, 0, 2);
    Put(body, type);
    body.push_back(0);  // no name
    return FullBoxOf("infe", 2, body);
}

// When either output dimension exceeds 65535, the second byte selects four-byte dimensions instead
// of two-byte ones. Rows and columns are stored minus one, so a grid of 2 rows and 3 columns
// writes 1 and 2.
Bytes GridDescription(const HeifGridShape& shape) {
    const bool wide = shape.width > 0xFFFF || shape.height > 0xFFFF;
    Bytes body = {0, uint8_t(wide ? 1 : 0), uint8_t(shape.rows - 1), uint8_t(shape.columns - 1)};
    Put(body, uint32_t(shape.width), wide ? 4 : 2);
    Put(body, uint32_t(shape.height), wide ? 4 : 2);
    return body;
}

// The meta box, the tiles' data starting at dataStart in the file. Item 1 is
// the grid, items 2 ... the places of the grid row by row.
Bytes Meta(const std::vector<CodedTile>& coded, const std::vector<size_t>& placed, const HeifGridShape& shape,
           PictureSize tile, size_t dataStart) {
    // places counts grid positions, not distinct tiles: a 2 x 2 grid of one repeated tile has four
    // places and one coded tile.
    const uint32_t places = uint32_t(placed.size());
    Bytes handler;
    Put(handler, 0, 4);
    Put(handler, "pict");
    handler.resize(handler.size() + 13, 0);  // reserved, and an empty name
    Bytes primary;
    Put(primary, 1, 2);
    Bytes infos;
    Put(infos, places + 1, 2);
    Put(infos, ItemInfo(1, "grid"));
    for (uint32_t i = 0; i < places; ++i) Put(infos, ItemInfo(i + 2, "hvc1"));
    Bytes tiles;
    Put(tiles, 1, 2);
    Put(tiles, places, 2);
    for (uint32_t i = 0; i < places; ++i) Put(tiles, i + 2, 2);
    // Properties: each tile's set-up, then the tile's size, then the grid's.
    Bytes properties;
    for (const CodedTile& c : coded) Put(properties, c.setUp);
    Put(properties, Ispe(tile.width, tile.height));
    // A nonzero declared size replaces the grid's own in its ispe.
    Put(properties, Ispe(shape.declaredWidth ? shape.declaredWidth : shape.width,
                         shape.declaredHeight ? shape.declaredHeight : shape.height));
    // Property indices are 1-based, in ipco order: the coded tiles' hvcC boxes take 1 to n, the
    // tile ispe n + 1 and the grid ispe n + 2. With three coded tiles these are 4 and 5. Place i
    // links to the hvcC of its tile, placed[i] + 1.
    const uint8_t tileSize = uint8_t(coded.size() + 1), gridSize = uint8_t(coded.size() + 2);
    Bytes associations;
    Put(associations, places + 1, 4);
    Put(associations, 1, 2);
    Put(associations, Bytes{1, gridSize});
    for (uint32_t i = 0; i < places; ++i) {
        Put(associations, i + 2, 2);
        Put(associations, Bytes{2, uint8_t(0x80 | (placed[i] + 1)), tileSize});  // the set-up is essential
    }
    // Locations: four-byte offsets and lengths; the grid's description in
    // the meta box's data, the tiles' in the file.
    std::vector<size_t> starts = {0};
    // starts[k] is where coded tile k begins inside mdat's body, a running sum of the earlier
    // tiles' lengths. A tile used at several places points to the same bytes each time.
    for (const CodedTile& c : coded) starts.push_back(starts.back() + c.data.size());
    Bytes locations = {0x44, 0x00};
    Put(locations, places + 1, 2);
    const Bytes description = GridDescription(shape);
    // Item 1's entry points into idat at offset 0, for the description's length.
    Put(locations, Bytes{0, 1, 0, 1, 0, 0, 0, 1});
    Put(locations, 0, 4);
    Put(locations, description.size(), 4);
    for (uint32_t i = 0; i < places; ++i) {
        Put(locations, i + 2, 2);
        Put(locations, Bytes{0, 0, 0, 0, 0, 1});
        Put(locations, dataStart + starts[placed[i]], 4);
        Put(locations, coded[placed[i]].data.size(), 4);
    }
    Bytes body;
    Put(body, FullBoxOf("hdlr", 0, handler));
    Put(body, FullBoxOf("pitm", 0, primary));
    Put(body, FullBoxOf("iinf", 0, infos));
    Put(body, FullBoxOf("iref", 0, BoxOf("dimg", tiles)));
    Put(body, BoxOf("iprp", [&] {
            Bytes iprp = BoxOf("ipco", properties);
            Put(iprp, FullBoxOf("ipma", 0, associations));
            return iprp;
        }()));
    Put(body, FullBoxOf("iloc", 1, locations));
    Put(body, BoxOf("idat", description));
    return FullBoxOf("meta", 0, body);
}

}  // namespace

std::vector<uint8_t> EncodeHeicGrid(const std::vector<RgbaPicture>& tiles, const HeifGridShape& shape,
                                    const std::function<size_t(int column, int row)>& tileAt) {
    std::vector<CodedTile> coded;
    for (const RgbaPicture& tile : tiles) coded.push_back(Code(tile));
    std::vector<size_t> placed;
    for (int row = 0; row < shape.rows; ++row)
        for (int column = 0; column < shape.columns; ++column) placed.push_back(tileAt(column, row));
    Bytes file;
    Put(file, BoxOf("ftyp", [] {
            Bytes brands;
            Put(brands, "heic");
            Put(brands, 0, 4);
            Put(brands, "mif1heic");
            return brands;
        }()));
    const PictureSize tileSize{tiles[0].width, tiles[0].height};
    // This first call only measures. Its size does not depend on dataStart, because every offset
    // is written in four bytes. The tiles' data then starts after ftyp, meta and mdat's 8-byte
    // header.
    const size_t metaSize = Meta(coded, placed, shape, tileSize, 0).size();
    Put(file, Meta(coded, placed, shape, tileSize, file.size() + metaSize + 8));
    Bytes data;
    for (const CodedTile& c : coded) Put(data, c.data);
    Put(file, BoxOf("mdat", data));
    return file;
}

}  // namespace dotsmith::testing
