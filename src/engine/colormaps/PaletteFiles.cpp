/*
 * Reads palette files of four kinds into a named list of colours, writes palettes back as GIMP
 * text, and gathers a picture's most used colours. ParsePalette picks a parser by the file's
 * leading signature, or, for an Adobe colour table, which has none, by its extension. Each parser
 * reports a malformed file by throwing the local Damaged, which ParsePalette alone turns into an
 * Error naming the file. The text formats share Lines, Trimmed and ColourOfLine. Every parser
 * passes its count through CheckColourCount or reads exactly 256, so an accepted palette holds 1
 * to kMaxPaletteColours colours.
 */
#include "colormaps/PaletteFiles.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <unordered_map>

#include "core/Error.h"
#include "formats/registry/FileIO.h"

namespace dotsmith {

namespace {

// Far beyond any palette file: 4096 colours as text with long names.
constexpr size_t kMaxPaletteFileBytes = size_t(4) << 20;

// Thrown only inside the parsers. ParsePalette finishes reason into a sentence, so reasons start
// in lower case and end without a full stop.
struct Damaged {
    std::string reason;
};

// A file shorter than the signature is simply not a match.
bool StartsWith(std::span<const uint8_t> bytes, std::string_view text) {
    return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

// Only '/' separates folders, and only the last extension goes: "pals/warm.gpl" gives "warm" and
// "a.b.pal" gives "a.b". A dot in first place is kept, so ".gpl" stays ".gpl".
std::string BaseName(const std::string& fileName) {
    const size_t slash = fileName.find_last_of('/');
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    return base;
}

// count is what the file holds or claims; zero and anything over kMaxPaletteColours are both
// refused.
void CheckColourCount(size_t count) {
    if (count == 0) throw Damaged{"it holds no colour"};
    if (count > kMaxPaletteColours) {
        throw Damaged{"it holds more than " + std::to_string(kMaxPaletteColours) + " colours"};
    }
}

// The text's lines without their line ends (LF or CR LF).
std::vector<std::string> Lines(std::span<const uint8_t> bytes) {
    // Empty lines in the middle are kept, so index plus one is the line's number in the file; a
    // final line end adds no empty line.
    std::vector<std::string> lines;
    std::string line;
    for (const uint8_t byte : bytes) {
        if (byte == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += char(byte);
        }
    }
    // A last line without a line end still counts.
    if (!line.empty()) {
        if (line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// Strips spaces and tabs only; an all-blank line gives an empty string.
std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// "R G B" and whatever follows (a GIMP palette's colour name), any spacing.
Colour ColourOfLine(const std::string& line, size_t lineNumber) {
    // Each of the first three words must be all digits. "12a", a missing word (read as empty) and
    // "-1" (parsed, then out of range) all throw. Words after the third, such as a colour name,
    // are never read.
    std::istringstream words(line);
    int channel[3];
    for (int& value : channel) {
        std::string word;
        words >> word;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value < 0 || value > 255) {
            throw Damaged{"line " + std::to_string(lineNumber) + " is not a colour of three numbers from 0 to 255"};
        }
    }
    return RGB(channel[0], channel[1], channel[2]);
}

Palette ParseGimp(std::span<const uint8_t> bytes, std::string name) {
    const std::vector<std::string> lines = Lines(bytes);
    Palette palette{std::move(name), {}};
    // Index 0 is the "GIMP Palette" signature line, so the loop starts at 1; i + 1 is the line
    // number used in messages.
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string line = Trimmed(lines[i]);
        if (line.empty() || line[0] == '#') continue;
        // A non-blank Name: replaces the name taken from the file name; a blank one leaves it.
        if (line.rfind("Name:", 0) == 0) {
            if (const std::string own = Trimmed(std::string_view(line).substr(5)); !own.empty()) palette.name = own;
            continue;
        }
        // Columns only describes layout and is ignored.
        if (line.rfind("Columns:", 0) == 0) continue;
        palette.colours.push_back(ColourOfLine(line, i + 1));
        // Throws as soon as the limit is passed instead of reading a huge file to its end.
        if (palette.colours.size() > kMaxPaletteColours) CheckColourCount(palette.colours.size());
    }
    // Catches a file with no colour lines at all.
    CheckColourCount(palette.colours.size());
    return palette;
}

// JASC-PAL, a version line, the count, then one "R G B" line per colour.
Palette ParseJasc(std::span<const uint8_t> bytes, std::string name) {
    const std::vector<std::string> lines = Lines(bytes);
    // lines[0] is the JASC-PAL signature, already matched by ParsePalette.
    if (lines.size() < 3 || Trimmed(lines[1]) != "0100") throw Damaged{"its version line is not 0100"};
    size_t count = 0;
    const std::string countText = Trimmed(lines[2]);
    // from_chars into an unsigned size_t refuses a sign, so "-3" fails here like any other
    // non-number.
    const auto [end, ec] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    if (countText.empty() || ec != std::errc() || end != countText.data() + countText.size()) {
        throw Damaged{"line 3 is not the number of colours"};
    }
    CheckColourCount(count);
    Palette palette{std::move(name), {}};
    // Blank lines are skipped, and reading stops once count colours are in, so any lines after
    // them are never checked.
    for (size_t i = 3; i < lines.size() && palette.colours.size() < count; ++i) {
        if (Trimmed(lines[i]).empty()) continue;
        palette.colours.push_back(ColourOfLine(lines[i], i + 1));
    }
    // E.g. a count of 16 with only 12 colour lines throws "it promises 16 colours but holds 12".
    if (palette.colours.size() < count) {
        throw Damaged{"it promises " + std::to_string(count) + " colours but holds " +
                      std::to_string(palette.colours.size())};
    }
    return palette;
}

// Little-endian reads. Each call here stays inside bytes because of the size checks made before
// it.
uint32_t Little32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Little16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// RIFF "PAL ": a "data" chunk of a version, a count and four bytes a colour
// (red, green, blue, flags). Other chunks are passed over.
Palette ParseRiff(std::span<const uint8_t> bytes, std::string name) {
    // Bytes 8 to 11 hold the RIFF form type, which must be "PAL ".
    if (bytes.size() < 12 || !std::equal(bytes.begin() + 8, bytes.begin() + 12, "PAL ")) {
        throw Damaged{"it is a RIFF file but not a palette"};
    }
    // The RIFF size at offset 4 counts the bytes after the first 8. A size larger than the file is
    // cut to the file's length, not refused.
    const size_t end = std::min(bytes.size(), size_t(Little32(bytes, 4)) + 8);
    for (size_t at = 12; at + 8 <= end;) {
        const size_t chunkSize = Little32(bytes, at + 4);
        const size_t body = at + 8;
        // Written as a subtraction so that a huge chunk size cannot wrap the sum past end.
        if (chunkSize > end - body) throw Damaged{"a chunk runs past the end of the file"};
        if (std::equal(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at) + 4, "data")) {
            if (chunkSize < 4) throw Damaged{"its colour chunk is too short"};
            // The data body is a two-byte version, then the two-byte count at body + 2, then the
            // entries from body + 4. The fourth byte of each entry, the flags, is ignored.
            const size_t count = Little16(bytes, body + 2);
            CheckColourCount(count);
            // E.g. 16 colours need a chunk of at least 4 + 64 = 68 bytes.
            if (count * 4 > chunkSize - 4) throw Damaged{"its colour chunk is shorter than its colours"};
            Palette palette{std::move(name), {}};
            for (size_t i = 0; i < count; ++i) {
                const size_t entry = body + 4 + i * 4;
                palette.colours.push_back(RGB(bytes[entry], bytes[entry + 1], bytes[entry + 2]));
            }
            return palette;
        }
        // Chunk bodies are padded to an even length: after a 5-byte chunk, the next one starts 6
        // bytes after this body.
        at = body + chunkSize + (chunkSize & 1);
    }
    throw Damaged{"it has no colour chunk"};
}

// 256 colours of three bytes, optionally followed by the count in use and
// the transparent entry (both big-endian).
Palette ParseAct(std::span<const uint8_t> bytes, std::string name) {
    // With no signature, the length is the only check. 768 bytes are 256 three-byte colours; 772
    // adds four bytes.
    if (bytes.size() != 768 && bytes.size() != 772) {
        throw Damaged{"an Adobe colour table is 768 or 772 bytes long, this one " + std::to_string(bytes.size())};
    }
    size_t count = 256;
    if (bytes.size() == 772) {
        // Big-endian: bytes 0x01 0x00 give 256 and 0x00 0x10 give 16. The last two bytes, the
        // transparent entry, are not read.
        count = size_t(bytes[768]) << 8 | bytes[769];
        if (count > 256) throw Damaged{"it claims " + std::to_string(count) + " colours of 256 places"};
        CheckColourCount(count);
    }
    Palette palette{std::move(name), {}};
    // Table places past count are ignored.
    for (size_t i = 0; i < count; ++i) palette.colours.push_back(RGB(bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]));
    return palette;
}

}  // namespace

Palette ParsePalette(std::span<const uint8_t> bytes, const std::string& fileName) {
    std::string name = BaseName(fileName);
    try {
        // Signatures are tested before the extension, so a .act file that begins with one of them
        // is read as that kind.
        if (StartsWith(bytes, "GIMP Palette")) return ParseGimp(bytes, std::move(name));
        if (StartsWith(bytes, "JASC-PAL")) return ParseJasc(bytes, std::move(name));
        if (StartsWith(bytes, "RIFF")) return ParseRiff(bytes, std::move(name));
        if (LowerExtension(fileName) == "act") return ParseAct(bytes, std::move(name));
        throw Damaged{"it is not a GIMP, JASC or RIFF palette nor an Adobe colour table"};
    } catch (const Damaged& damaged) {
        throw Error("The palette \"" + fileName + "\" cannot be read: " + damaged.reason + ".");
    }
}

Palette ReadPaletteFile(const std::string& path) {
    // kMaxPaletteFileBytes caps what is read.
    const std::vector<uint8_t> bytes = ReadFileBytes(path, kMaxPaletteFileBytes);
    return ParsePalette(bytes, path);
}

std::string GimpPaletteText(const Palette& palette) {
    // Columns is fixed at 16, and the name is written as it stands.
    std::string text = "GIMP Palette\nName: " + palette.name + "\nColumns: 16\n#\n";
    char line[48];
    for (const Colour c : palette.colours) {
        // Channels go through RedOf and the like, so a system colour is written as its resolved
        // value. E.g. RGB(10, 200, 5) becomes " 10 200   5\t#0AC805", 20 characters at most, well
        // inside the buffer.
        std::snprintf(line, sizeof line, "%3d %3d %3d\t#%02X%02X%02X\n", RedOf(c), GreenOf(c), BlueOf(c), RedOf(c),
                      GreenOf(c), BlueOf(c));
        text += line;
    }
    return text;
}

void WriteGimpPalette(const std::string& path, const Palette& palette) {
    const std::string text = GimpPaletteText(palette);
    // The string's characters are handed over as bytes without copying.
    WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<Colour> MostUsedColours(const Bitmap& picture, size_t limit) {
    std::unordered_map<uint32_t, uint64_t> counts;
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* row = picture.ScanLine(y);
        // Scan lines hold three bytes a pixel in blue, green, red order, hence the reversed
        // channels.
        for (int x = 0; x < picture.Width(); ++x, row += 3) ++counts[RGB(row[2], row[1], row[0])];
    }
    std::vector<std::pair<uint32_t, uint64_t>> ranked(counts.begin(), counts.end());
    // Higher count first. Equal counts go by the smaller colour value, so the result does not
    // depend on the map's iteration order.
    const auto moreUsed = [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; };
    const size_t kept = std::min(limit, ranked.size());
    // Only the first kept entries are sorted; a limit of 0 gives an empty list.
    std::partial_sort(ranked.begin(), ranked.begin() + ptrdiff_t(kept), ranked.end(), moreUsed);
    std::vector<Colour> colours;
    for (size_t i = 0; i < kept; ++i) colours.push_back(ranked[i].first);
    return colours;
}

}  // namespace dotsmith
