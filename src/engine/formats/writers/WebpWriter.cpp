/*
 * Encodes a picture as WebP with libwebp. ConfigFor turns the save options into a config, and the
 * rows are imported, blue first, into a WebPPicture. WebPEncode then calls PutBytes with the
 * encoded bytes and ReportPercent with its progress. Exceptions cannot pass through libwebp, so
 * both callbacks catch them into WebpOutput and return 0, which stops the encoder. WriteWebp
 * rethrows the kept exception after WebPEncode returns.
 */
#include "formats/writers/WebpWriter.h"

#include <webp/encode.h>

#include <algorithm>
#include <exception>
#include <string>

#include "core/Error.h"

namespace dotsmith {

namespace {

// What libwebp's callbacks reach through the picture: the sink and the
// progress, and the first exception either threw, kept while libwebp stops.
struct WebpOutput {
    ByteSink& sink;
    const FileProgress& progress;
    std::exception_ptr failure;
};

WebpOutput& OutputOf(const WebPPicture* picture) { return *static_cast<WebpOutput*>(picture->user_data); }

int PutBytes(const uint8_t* data, size_t size, const WebPPicture* picture) {
    WebpOutput& output = OutputOf(picture);
    try {
        output.sink.Put(std::span(data, size));
        return 1;
    } catch (...) {
        output.failure = std::current_exception();
        return 0;
    }
}

int ReportPercent(int percent, const WebPPicture* picture) {
    WebpOutput& output = OutputOf(picture);
    try {
        // The end is told once the encoder has returned.
        ReportRows(output.progress, std::min(percent, 99), 100);
        return 1;
    } catch (...) {
        output.failure = std::current_exception();
        return 0;
    }
}

std::string Problem(WebPEncodingError code) {
    switch (code) {
        case VP8_ENC_ERROR_OUT_OF_MEMORY:
        case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: return "not enough memory";
        case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
        case VP8_ENC_ERROR_PARTITION_OVERFLOW: return "the picture is too large for a lossy WebP file";
        case VP8_ENC_ERROR_FILE_TOO_BIG: return "the file would exceed 4 GiB";
        default: return "the encoder failed (error " + std::to_string(int(code)) + ")";
    }
}

WebPConfig ConfigFor(const SaveOptions& options) {
    WebPConfig config;
    // WebPConfigInit fails when the linked libwebp does not match the headers it was built
    // against.
    if (!WebPConfigInit(&config)) throw Error("WebP: the library does not match the program.");
    if (options.lossless) {
        config.lossless = 1;
    } else {
        // An unset quality means the highest, 100; a lossless save leaves quality at libwebp's
        // default.
        config.quality = float(options.quality.value_or(kHighestQuality));
    }
    // The second core filters while the first encodes.
    config.thread_level = 1;
    return config;
}

struct PictureScope {
    WebPPicture& picture;
    ~PictureScope() { WebPPictureFree(&picture); }
};

}  // namespace

void WriteWebp(const Bitmap& picture, ByteSink& sink, const SaveOptions& options, const FileProgress& progress) {
    if (picture.IsEmpty()) throw Error("Cannot save an empty picture as WebP.");
    if (picture.Width() > WEBP_MAX_DIMENSION || picture.Height() > WEBP_MAX_DIMENSION) {
        throw Error("WebP: a picture is at most " + std::to_string(WEBP_MAX_DIMENSION) + " pixels wide and high.");
    }
    const WebPConfig config = ConfigFor(options);
    WebPPicture webp;
    if (!WebPPictureInit(&webp)) throw Error("WebP: the library does not match the program.");
    // Frees the picture's imported pixels on every way out, thrown errors included.
    const PictureScope scope{webp};
    webp.width = picture.Width();
    webp.height = picture.Height();
    // Lossless encoding works on ARGB pixels and lossy encoding on YUV, so this decides what the
    // import converts the rows into.
    webp.use_argb = config.lossless;
    WebpOutput output{sink, progress, nullptr};
    webp.user_data = &output;
    webp.writer = PutBytes;
    webp.progress_hook = ReportPercent;
    if (!WebPPictureImportBGR(&webp, picture.Pixels().data(), int(picture.RowBytes()))) {
        throw Error("WebP: " + Problem(webp.error_code) + ".");
    }
    const bool encoded = WebPEncode(&config, &webp) != 0;
    // A sink or progress failure is rethrown first, so the caller sees it instead of the error
    // code the abort left behind.
    if (output.failure) std::rethrow_exception(output.failure);
    if (!encoded) throw Error("WebP: " + Problem(webp.error_code) + ".");
    ReportRows(progress, 100, 100);
}

}  // namespace dotsmith
