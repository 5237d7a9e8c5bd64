#include "formats/classic/Gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "formats/registry/ByteReader.h"
#include "formats/classic/Palette.h"
#include "formats/writers/Quantize.h"

namespace dotsmith {

namespace {

// A twelve-bit code can stand for a run of up to 4096 pixels.
constexpr size_t kBestPixelsPerByte = 4096 * 8 / 12;
constexpr int kLargestSide = 65535;

struct MemoryInput {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const size_t n = std::min(size_t(std::max(length, 0)), input->bytes.size() - input->position);
    if (n > 0) std::memcpy(buffer, input->bytes.data() + input->position, n);
    input->position += n;
    return int(n);
}

int AppendToVector(GifFileType* gif, const GifByteType* buffer, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), buffer, buffer + length);
    return length;
}

struct CloseDecoder {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using Decoder = std::unique_ptr<GifFileType, CloseDecoder>;

[[noreturn]] void FailGif(int error) {
    const char* text = GifErrorString(error);
    FailLoad("GIF", text ? text : "damaged file");
}

[[noreturn]] void FailGif(GifFileType* gif) { FailGif(gif->Error); }

Palette ToPalette(const ColorMapObject* map) {
    Palette palette;
    for (int i = 0; i < map->ColorCount; ++i) {
        palette.push_back(RGB(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    }
    return palette;
}

// Reads extensions up to the first image, keeping the transparent index of
// a graphic control block.
int SkipToFirstImage(GifFileType* gif) {
    int transparent = NO_TRANSPARENT_COLOR;
    GifRecordType record;
    do {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) FailGif(gif);
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) FailGif(gif);
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock control;
                DGifExtensionToGCB(block[0], block + 1, &control);
                transparent = control.TransparentColor;
            }
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) FailGif(gif);
            }
        } else if (record == TERMINATE_RECORD_TYPE) {
            FailLoad("GIF", "the file holds no image");
        }
    } while (record != IMAGE_DESC_RECORD_TYPE);
    return transparent;
}

// Interlaced images arrive in four passes: every 8th row from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
    return order;
}

int BitsFor(size_t colours) {
    int bits = 1;
    while ((size_t(1) << bits) < colours) ++bits;
    return bits;
}

// The screen with its global colour table, then one image of all the rows.
bool PutImage(GifFileType* gif, const IndexedPicture& indexed, int width, int height) {
    const int bits = BitsFor(indexed.palette.size());
    std::vector<GifColorType> colours(size_t(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < indexed.palette.size(); ++i) {
        colours[i] = {RedOf(indexed.palette[i]), GreenOf(indexed.palette[i]), BlueOf(indexed.palette[i])};
    }
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    EGifSetGifVersion(gif, true);
    bool ok = map && EGifPutScreenDesc(gif, width, height, bits, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
    GifFreeMapObject(map);
    for (int y = 0; ok && y < height; ++y) {
        // giflib takes the row as non-const but only reads it.
        auto* row = const_cast<GifPixelType*>(indexed.indices.data() + size_t(y) * size_t(width));
        ok = EGifPutLine(gif, row, width) != GIF_ERROR;
    }
    return ok;
}

// The decoder at the first image's pixels, the picture's size and where the
// image's top-left corner lands on it. The picture is the logical screen,
// and what of the image lies beyond it is cut off, as browsers show it: a
// few bytes placing an image far out cannot make a vast picture. A file
// that gives its screen no size shows its image alone.
struct FirstImage {
    Decoder gif;
    int transparent = NO_TRANSPARENT_COLOR;
    PictureSize size;
    Point origin;
};

FirstImage OpenFirstImage(MemoryInput& input) {
    int error = 0;
    Decoder gif(DGifOpen(&input, ReadFromMemory, &error));
    if (!gif) FailGif(error);
    const int transparent = SkipToFirstImage(gif.get());
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) FailGif(gif.get());
    const GifImageDesc& frame = gif->Image;
    if (!frame.ColorMap && !gif->SColorMap) FailLoad("GIF", "the image has no colour table");
    if (frame.Width <= 0 || frame.Height <= 0) FailLoad("GIF", "bad picture size");
    const bool screenless = gif->SWidth <= 0 || gif->SHeight <= 0;
    const PictureSize size = screenless ? PictureSize{frame.Width, frame.Height} : PictureSize{gif->SWidth, gif->SHeight};
    CheckPictureSize(size.width, size.height);
    const Point origin = screenless ? Point{0, 0} : Point{frame.Left, frame.Top};
    return {std::move(gif), transparent, size, origin};
}

// The image's colour indices, row after row. The file's data backs every one
// of them, unlike the screen around the image, which the picture only makes
// once the image has been decoded whole.
std::vector<GifPixelType> DecodeImage(GifFileType* gif) {
    const GifImageDesc& frame = gif->Image;
    std::vector<GifPixelType> indices(size_t(frame.Width) * size_t(frame.Height));
    for (const int y : RowOrder(frame.Height, frame.Interlace)) {
        if (DGifGetLine(gif, indices.data() + size_t(y) * size_t(frame.Width), frame.Width) == GIF_ERROR) {
            FailGif(gif);
        }
    }
    return indices;
}

}  // namespace

PictureSize ReadGifSize(std::span<const uint8_t> bytes) {
    MemoryInput input{bytes, 0};
    return OpenFirstImage(input).size;
}

Bitmap ReadGif(std::span<const uint8_t> bytes) {
    MemoryInput input{bytes, 0};
    const auto [gif, transparent, size, origin] = OpenFirstImage(input);
    const GifImageDesc& frame = gif->Image;
    ByteReader(bytes.subspan(input.position), "GIF")
        .NeedEncoded(size_t(frame.Width) * size_t(frame.Height), kBestPixelsPerByte);
    const std::vector<GifPixelType> indices = DecodeImage(gif.get());
    const Palette palette = ToPalette(frame.ColorMap ? frame.ColorMap : gif->SColorMap);
    Bitmap picture(size.width, size.height);
    const Rect shown = Intersection({origin.x, origin.y, origin.x + frame.Width, origin.y + frame.Height},
                                    picture.Bounds());
    for (int y = shown.top; y < shown.bottom; ++y) {
        const GifPixelType* index = indices.data() + size_t(y - origin.y) * size_t(frame.Width);
        uint8_t* row = picture.RawScanLine(y);
        for (int x = shown.left; x < shown.right; ++x) {
            const GifPixelType colour = index[x - origin.x];
            if (colour != transparent) {
                StorePixel(row + 3 * size_t(x), PaletteEntry(palette, colour, "GIF"));
            } else {
                TransparencyComposedOnWhite::Note();  // the white paper shows through
            }
        }
    }
    picture.SetModified(false);
    return picture;
}

std::vector<uint8_t> EncodeGif(const Bitmap& picture) {
    if (picture.IsEmpty()) throw Error("Cannot save an empty picture as GIF.");
    // The file keeps each side in 16 bits.
    if (picture.Width() > kLargestSide || picture.Height() > kLargestSide) {
        throw Error("Cannot save a picture wider or taller than 65535 pixels as GIF.");
    }
    const IndexedPicture indexed = QuantizeTo256(picture);
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendToVector, &error);
    if (!gif) throw Error(std::string("Cannot write GIF: ") + GifErrorString(error) + ".");
    const bool written = PutImage(gif, indexed, picture.Width(), picture.Height());
    const int writeError = gif->Error;
    if (EGifCloseFile(gif, &error) == GIF_ERROR || !written) {
        throw Error(std::string("Cannot write GIF: ") + GifErrorString(written ? error : writeError) + ".");
    }
    return out;
}

}  // namespace dotsmith
