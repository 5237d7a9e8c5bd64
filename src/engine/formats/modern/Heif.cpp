#include "formats/modern/Heif.h"

#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Owned.h"
#include "formats/colour/ColourProfile.h"
#include "formats/modern/FileTypeBox.h"
#include "formats/modern/HeifGrid.h"
#include "formats/plumbing/AlphaRows.h"
#include "formats/registry/ByteReader.h"

namespace dotsmith {

namespace {

// HEVC skips a flat block in a few bits: libheif with x265 writes one colour
// on 8000 x 8000 pixels in about 4,300 pixels a byte. A file promising more
// than fifteen times that holds no picture worth allocating for.
constexpr size_t kBestPixelsPerByte = size_t(1) << 16;

using Context = Owned<heif_context, heif_context_free>;
using Handle = Owned<const heif_image_handle, heif_image_handle_release>;
using Image = Owned<const heif_image, heif_image_release>;
using DecodingOptions = Owned<heif_decoding_options, heif_decoding_options_free>;

void Check(const heif_error& error) {
    if (error.code != heif_error_Ok) FailLoad("HEIF", error.message);
}

// The file's boxes, read without copying the file, and its primary image.
struct PrimaryImage {
    explicit PrimaryImage(std::span<const uint8_t> bytes) : context(heif_context_alloc()) {
        if (!context) FailLoad("HEIF", "not enough memory");
        Check(heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr));
        heif_image_handle* primary = nullptr;
        Check(heif_context_get_primary_image_handle(context.get(), &primary));
        handle.reset(primary);
    }

    // The size after the file's turns and crops, checked against what we hold.
    PictureSize CheckedSize() const {
        const PictureSize size{heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())};
        CheckPictureSize(size.width, size.height);
        return size;
    }

    Context context;
    Handle handle;
};

// libheif tells the progress of images made of tiles, tile by tile; we
// tell it as the share of the picture's rows. Only what it tells on the
// decoding thread is passed on: progress is heard there, in order.
struct TileProgress {
    const FileProgress& progress;
    int rows = 0;
    int tiles = 0;
    std::thread::id decodingThread = std::this_thread::get_id();
};

void StartTiles(heif_progress_step, int tiles, void* data) { static_cast<TileProgress*>(data)->tiles = tiles; }

void TileDone(heif_progress_step, int done, void* data) {
    const auto* tiles = static_cast<TileProgress*>(data);
    if (tiles->tiles > 0 && done < tiles->tiles && std::this_thread::get_id() == tiles->decodingThread) {
        ReportRows(tiles->progress, int(int64_t(done) * tiles->rows / tiles->tiles), tiles->rows);
    }
}

[[noreturn]] void FailSize(PictureSize declared) {
    FailLoad("HEIF", "the picture decodes to another size than the " + std::to_string(declared.width) + " x " +
                         std::to_string(declared.height) + " its header declares");
}

// A grid of tiles is allocated at the size its own description gives, which
// may be far beyond the size the header declared and we checked: a thin
// picture's long side lets through a grid as long both ways. The grid may
// pass the declared picture by no more than one tile.
void CheckGrid(std::span<const uint8_t> bytes, PictureSize declared) {
    const std::optional<HeifGrid> grid = ReadPrimaryGrid(bytes);
    if (!grid) return;
    const int64_t tile = std::max(grid->tile.width, grid->tile.height);
    const int64_t gridPixels = int64_t(grid->whole.width) * grid->whole.height;
    if (gridPixels > (declared.width + tile) * (declared.height + tile)) FailSize(declared);
}

// libheif refuses, before allocating, any picture or tile with a side as
// long as its limit or longer. Coded pictures fill whole blocks of 64 pixels,
// and a small picture may lie in one larger tile: the limit leaves room for both.
int SideLimit(PictureSize declared) {
    const int longestSide = std::max(declared.width, declared.height);
    return std::max((longestSide + 63) / 64 * 64, 1024) + 1;
}

Image Decode(const PrimaryImage& file, PictureSize declared, bool alpha, TileProgress& tiles) {
    heif_context_set_maximum_image_size_limit(file.context.get(), SideLimit(declared));
    const DecodingOptions options(heif_decoding_options_alloc());
    options->start_progress = StartTiles;
    options->on_progress = TileDone;
    options->progress_user_data = &tiles;
    options->convert_hdr_to_8bit = 1;
    heif_image* image = nullptr;
    const heif_error error = heif_decode_image(file.handle.get(), &image, heif_colorspace_RGB,
                                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                               options.get());
    if (error.subcode == heif_suberror_Security_limit_exceeded) FailSize(declared);
    Check(error);
    return Image(image);
}

// Only the declared size has been checked against the memory rule and the
// file's length.
Bitmap Pixels(const heif_image* image, bool alpha, PictureSize declared) {
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    if (width != declared.width || height != declared.height) FailSize(declared);
    int stride = 0;
    const uint8_t* rows = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    if (!rows) FailLoad("HEIF", "the decoder gave no pixels");
    Bitmap picture = Bitmap::Unfilled(width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rows + size_t(y) * size_t(stride);
        if (alpha) {
            StoreRgbaRowOverWhite(row, picture.RawScanLine(y), width);
        } else {
            SwapRedAndBlue(row, picture.RawScanLine(y), size_t(width));
        }
    }
    return picture;
}

std::vector<uint8_t> IccProfile(const heif_image_handle* handle) {
    std::vector<uint8_t> profile(heif_image_handle_get_raw_color_profile_size(handle));
    if (heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok) return {};
    return profile;
}

std::vector<uint8_t> ProfileOfNclx(const heif_image_handle* handle) {
    heif_color_profile_nclx* nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx) return {};
    std::vector<uint8_t> profile = ProfileOfCodePoints(nclx->color_primaries, nclx->transfer_characteristics);
    heif_nclx_color_profile_free(nclx);
    return profile;
}

// The picture's colours as an ICC profile, whether the file holds one or
// names its colours by code points; libheif has already applied the turn
// and mirror boxes.
PictureMetadata Metadata(const heif_image_handle* handle) {
    PictureMetadata metadata;
    switch (heif_image_handle_get_color_profile_type(handle)) {
        case heif_color_profile_type_prof:
        case heif_color_profile_type_rICC: metadata.iccProfile = IccProfile(handle); break;
        case heif_color_profile_type_nclx: metadata.iccProfile = ProfileOfNclx(handle); break;
        default: break;
    }
    return metadata;
}

}  // namespace

bool LooksLikeHeif(std::span<const uint8_t> bytes) {
    // AVIF files name "mif1" too; they are recognised before these.
    return HasFileTypeBrand(bytes, {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs", "mif1", "msf1"});
}

PictureSize ReadHeifSize(std::span<const uint8_t> bytes) { return PrimaryImage(bytes).CheckedSize(); }

DecodedPicture ReadHeif(std::span<const uint8_t> bytes, const FileProgress& progress) {
    const PrimaryImage file(bytes);
    const PictureSize size = file.CheckedSize();
    NeedEncoded(bytes.size(), size_t(size.width) * size_t(size.height), kBestPixelsPerByte, "HEIF");
    CheckGrid(bytes, size);
    const bool alpha = heif_image_handle_has_alpha_channel(file.handle.get());
    TileProgress tiles{progress, size.height};
    // libheif tells the tiles of a grid only, and nothing of a single image.
    ReportUnmeasuredStep(progress);
    const auto image = Decode(file, size, alpha, tiles);
    Bitmap picture = Pixels(image.get(), alpha, size);
    picture.SetModified(false);
    ReportRows(progress, picture.Height(), picture.Height());
    return {std::move(picture), Metadata(file.handle.get())};
}

}  // namespace dotsmith
