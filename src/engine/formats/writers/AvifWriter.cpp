#include "formats/writers/AvifWriter.h"

#include <avif/avif.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "core/Error.h"
#include "core/Owned.h"

namespace dotsmith {

namespace {

using Image = Owned<avifImage, avifImageDestroy>;
using Encoder = Owned<avifEncoder, avifEncoderDestroy>;
struct DataScope {
    avifRWData data = AVIF_DATA_EMPTY;
    ~DataScope() { avifRWDataFree(&data); }
};

[[noreturn]] void FailAvif(avifResult result, const char* detail = "") {
    std::string message = std::string("AVIF: ") + avifResultToString(result);
    if (*detail) message.append(" (").append(detail).append(")");
    throw Error(message + ".");
}

// Quality 100 is the finest quantizer and each step down of the hundred
// coarsens it evenly, rounded, as other AV1 tools scale theirs.
int QuantizerOf(int quality) { return ((100 - quality) * AVIF_QUANTIZER_WORST_QUALITY + 50) / 100; }

// The picture in the colour form AV1 codes: full-range YCbCr, tagged sRGB.
Image YuvOf(const Bitmap& picture, int quality) {
    const avifPixelFormat format = quality >= kFullChromaQuality ? AVIF_PIXEL_FORMAT_YUV444 : AVIF_PIXEL_FORMAT_YUV420;
    Image image(
        avifImageCreate(uint32_t(picture.Width()), uint32_t(picture.Height()), 8, format));
    if (!image) FailAvif(AVIF_RESULT_OUT_OF_MEMORY);
    image->yuvRange = AVIF_RANGE_FULL;
    image->colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
    image->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
    image->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image.get());
    rgb.format = AVIF_RGB_FORMAT_BGR;
    // libavif only reads the pixels it is given.
    rgb.pixels = const_cast<uint8_t*>(picture.Pixels().data());
    rgb.rowBytes = uint32_t(picture.RowBytes());
    if (const avifResult result = avifImageRGBToYUV(image.get(), &rgb); result != AVIF_RESULT_OK) FailAvif(result);
    return image;
}

Encoder EncoderFor(const SaveOptions& options) {
    Encoder encoder(avifEncoderCreate());
    if (!encoder) FailAvif(AVIF_RESULT_OUT_OF_MEMORY);
    // libaom is the encoder every build of libavif has; its speeds are the
    // ones measured for the default.
    encoder->codecChoice = AVIF_CODEC_CHOICE_AOM;
    encoder->maxThreads = int(std::max(1u, std::thread::hardware_concurrency()));
    // Tiles let every thread work on its own part of the picture.
    encoder->autoTiling = AVIF_TRUE;
    encoder->speed = options.speed.value_or(AVIF_SPEED_DEFAULT);
    encoder->minQuantizer = encoder->maxQuantizer = QuantizerOf(options.quality.value_or(kHighestQuality));
    return encoder;
}

}  // namespace

void WriteAvif(const Bitmap& picture, ByteSink& sink, const SaveOptions& options, const FileProgress& progress) {
    if (picture.IsEmpty()) throw Error("Cannot save an empty picture as AVIF.");
    // libaom tells nothing while it encodes, the longest step by far: the
    // scale moves at the steps around it.
    enum Step { kConverted = 1, kEncoded, kWritten };
    ReportRows(progress, 0, kWritten);
    const auto image = YuvOf(picture, options.quality.value_or(kHighestQuality));
    ReportRows(progress, kConverted, kWritten);
    const auto encoder = EncoderFor(options);
    DataScope output;
    ReportUnmeasuredStep(progress);
    if (const avifResult result = avifEncoderWrite(encoder.get(), image.get(), &output.data); result != AVIF_RESULT_OK) {
        FailAvif(result, encoder->diag.error);
    }
    ReportRows(progress, kEncoded, kWritten);
    sink.Put(std::span(output.data.data, output.data.size));
    ReportRows(progress, kWritten, kWritten);
}

}  // namespace dotsmith
