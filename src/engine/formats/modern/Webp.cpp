#include "formats/modern/Webp.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/Owned.h"
#include "formats/plumbing/AlphaRows.h"
#include "formats/registry/ByteReader.h"
#include "formats/colour/Orientation.h"

namespace dotsmith {

namespace {

// The file is handed to the decoder in this many parts, so that a large
// picture tells its progress as its rows come.
constexpr size_t kParts = 32;
// The lossless format can, in principle, spend almost nothing on a flat
// picture; libwebp itself, the writer of nearly every file, gives one colour
// on 16383 x 16383 pixels about 26,000 pixels a byte. Ten times that is
// beyond any file a real encoder writes, and refusing it spares decoding a
// huge picture that a few hundred bytes promised.
constexpr size_t kBestPixelsPerByte = size_t(1) << 18;

std::string Describe(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OUT_OF_MEMORY: return "not enough memory";
        case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
        case VP8_STATUS_BITSTREAM_ERROR: return "damaged image data";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature";
        case VP8_STATUS_SUSPENDED:
        case VP8_STATUS_NOT_ENOUGH_DATA: return "file is truncated";
        default: return "cannot decode";
    }
}

[[noreturn]] void FailWebp(VP8StatusCode status) { FailLoad("WebP", Describe(status)); }

// The decoder takes whatever part of a file it is given: a file shorter than
// its RIFF header says is cut off, even when all its pixels came.
void CheckWhole(std::span<const uint8_t> bytes) {
    if (!LooksLikeWebp(bytes)) return;
    ByteReader in(bytes, "WebP");
    in.Skip(4);
    if (in.U32LE() > in.Remaining()) in.Fail("file is truncated");
}

WebPBitstreamFeatures Features(std::span<const uint8_t> bytes) {
    CheckWhole(bytes);
    WebPBitstreamFeatures features{};
    const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status != VP8_STATUS_OK) FailWebp(status);
    CheckPictureSize(features.width, features.height);
    return features;
}


// Decodes into rows stride bytes apart, in the given colour layout, handing
// the decoder ever more of the file and telling the rows it has finished.
void DecodeStill(std::span<const uint8_t> bytes, WEBP_CSP_MODE layout, uint8_t* rows, size_t stride, int height,
                 const FileProgress& progress) {
    WebPDecoderConfig config;
    WebPInitDecoderConfig(&config);
    config.options.use_threads = 1;
    config.output.colorspace = layout;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = rows;
    config.output.u.RGBA.stride = int(stride);
    config.output.u.RGBA.size = stride * size_t(height);
    const Owned<WebPIDecoder, WebPIDelete> decoder(WebPIDecode(nullptr, 0, &config));
    if (!decoder) FailLoad("WebP", "not enough memory");
    const size_t part = std::max<size_t>(bytes.size() / kParts, 1);
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    for (size_t given = part; given < bytes.size() + part; given += part) {
        status = WebPIUpdate(decoder.get(), bytes.data(), std::min(given, bytes.size()));
        if (status != VP8_STATUS_SUSPENDED) break;
        int decodedRows = 0;
        if (WebPIDecGetRGB(decoder.get(), &decodedRows, nullptr, nullptr, nullptr)) {
            ReportRows(progress, decodedRows, height);
        }
    }
    if (status != VP8_STATUS_OK) FailWebp(status);
    ReportRows(progress, height, height);
}

Bitmap ReadStill(std::span<const uint8_t> bytes, const WebPBitstreamFeatures& features, const FileProgress& progress) {
    Bitmap picture = Bitmap::Unfilled(features.width, features.height);
    if (!features.has_alpha) {
        DecodeStill(bytes, MODE_BGR, picture.RawScanLine(0), picture.RowBytes(), picture.Height(), progress);
        return picture;
    }
    const size_t stride = size_t(picture.Width()) * 4;
    PixelStore rgba(stride * size_t(picture.Height()));
    DecodeStill(bytes, MODE_RGBA, rgba.data(), stride, picture.Height(), progress);
    for (int y = 0; y < picture.Height(); ++y) {
        StoreRgbaRowOverWhite(rgba.data() + size_t(y) * stride, picture.RawScanLine(y), picture.Width());
    }
    return picture;
}

// An animation's canvas is filled by its frames and nothing else: a tiny
// frame on a vast canvas would make a vast picture of a few bytes. The first
// frame's data has to back the whole canvas as a still picture's data backs
// the picture. Checked before the decoder allocates its canvases.
void NeedCanvasBacked(std::span<const uint8_t> bytes) {
    const WebPData data{bytes.data(), bytes.size()};
    const Owned<WebPDemuxer, WebPDemuxDelete> demuxer(WebPDemux(&data));
    if (!demuxer) FailLoad("WebP", "damaged animation");
    const size_t canvasPixels = size_t(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH)) *
                                WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT);
    WebPIterator frame;
    if (!WebPDemuxGetFrame(demuxer.get(), 1, &frame)) FailLoad("WebP", "damaged animation frame");
    const size_t frameBytes = frame.fragment.size;
    WebPDemuxReleaseIterator(&frame);
    NeedEncoded(frameBytes, canvasPixels, kBestPixelsPerByte, "WebP");
}

// The animation's first frame, drawn on its canvas as the animation shows it.
Bitmap ReadFirstFrame(std::span<const uint8_t> bytes, const FileProgress& progress) {
    NeedCanvasBacked(bytes);
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    const WebPData data{bytes.data(), bytes.size()};
    const Owned<WebPAnimDecoder, WebPAnimDecoderDelete> decoder(WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info{};
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) FailLoad("WebP", "damaged animation");
    CheckPictureSize(info.canvas_width, info.canvas_height);
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) FailLoad("WebP", "damaged animation frame");
    Bitmap picture = Bitmap::Unfilled(int(info.canvas_width), int(info.canvas_height));
    for (int y = 0; y < picture.Height(); ++y) {
        StoreRgbaRowOverWhite(canvas + size_t(y) * info.canvas_width * 4, picture.RawScanLine(y), picture.Width());
    }
    ReportRows(progress, picture.Height(), picture.Height());
    return picture;
}

// The ICC profile and the EXIF orientation of the extended format's chunks.
PictureMetadata ReadMetadata(std::span<const uint8_t> bytes) {
    PictureMetadata metadata;
    const WebPData data{bytes.data(), bytes.size()};
    const Owned<WebPDemuxer, WebPDemuxDelete> demuxer(WebPDemux(&data));
    if (!demuxer) return metadata;
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demuxer.get(), "ICCP", 1, &chunk)) {
        metadata.iccProfile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    if (WebPDemuxGetChunk(demuxer.get(), "EXIF", 1, &chunk)) {
        metadata.orientation = ExifOrientation({chunk.chunk.bytes, chunk.chunk.size});
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    return metadata;
}

}  // namespace

bool LooksLikeWebp(std::span<const uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

const size_t kLooksLikeWebpReads = 12;

PictureSize ReadWebpSize(std::span<const uint8_t> bytes) {
    const WebPBitstreamFeatures features = Features(bytes);
    return UprightSize({features.width, features.height}, ReadMetadata(bytes).orientation);
}

DecodedPicture ReadWebp(std::span<const uint8_t> bytes, const FileProgress& progress) {
    const WebPBitstreamFeatures features = Features(bytes);
    NeedEncoded(bytes.size(), size_t(features.width) * size_t(features.height), kBestPixelsPerByte, "WebP");
    Bitmap picture = features.has_animation ? ReadFirstFrame(bytes, progress) : ReadStill(bytes, features, progress);
    picture.SetModified(false);
    return {std::move(picture), ReadMetadata(bytes)};
}

}  // namespace dotsmith
