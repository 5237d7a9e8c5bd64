#include "formats/modern/Avif.h"

#include <avif/avif.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Owned.h"
#include "formats/plumbing/AlphaRows.h"
#include "formats/registry/ByteReader.h"
#include "formats/colour/ColourProfile.h"
#include "formats/modern/FileTypeBox.h"
#include "formats/colour/Orientation.h"

namespace dotsmith {

namespace {

using Decoder = Owned<avifDecoder, avifDecoderDestroy>;

// AV1 skips a flat block in a few bits: libavif writes one colour on
// 8000 x 8000 pixels in about 51,000 pixels a byte. A file promising twenty
// times that holds no picture worth allocating for.
constexpr size_t kBestPixelsPerByte = size_t(1) << 20;

void CheckBacked(std::span<const uint8_t> bytes, const avifImage& image) {
    NeedEncoded(bytes.size(), size_t(image.width) * image.height, kBestPixelsPerByte, "AVIF");
}

void Check(avifResult result, const avifDecoder& decoder) {
    if (result == AVIF_RESULT_OK) return;
    std::string problem = avifResultToString(result);
    if (decoder.diag.error[0] != '\0') problem.append(" (").append(decoder.diag.error).append(")");
    FailLoad("AVIF", problem);
}

// A decoder that has read the file's boxes, and checked the picture's size,
// but decoded nothing yet.
Decoder Parse(std::span<const uint8_t> bytes) {
    Decoder decoder(avifDecoderCreate());
    if (!decoder) FailLoad("AVIF", "not enough memory");
    decoder->maxThreads = 2;
    // Files from many writers lack a box the standard asks for but that decoding does without.
    decoder->strictFlags = AVIF_STRICT_DISABLED;
    decoder->imageSizeLimit = uint32_t(Bitmap::kMaxPixels);
    decoder->ignoreXMP = AVIF_TRUE;
    Check(avifDecoderSetIOMemory(decoder.get(), bytes.data(), bytes.size()), *decoder);
    Check(avifDecoderParse(decoder.get()), *decoder);
    CheckPictureSize(decoder->image->width, decoder->image->height);
    return decoder;
}

// The orientation of the turn and mirror boxes; AVIF leaves EXIF's to them.
int Orientation(const avifImage& image) {
    const int turns = image.transformFlags & AVIF_TRANSFORM_IROT ? image.irot.angle : 0;
    Mirror mirror = Mirror::None;
    if (image.transformFlags & AVIF_TRANSFORM_IMIR) {
        mirror = image.imir.mode == 0 ? Mirror::TopToBottom : Mirror::LeftToRight;
    }
    return OrientationOfTransforms(turns, mirror);
}

PictureMetadata Metadata(const avifImage& image) {
    PictureMetadata metadata;
    metadata.orientation = Orientation(image);
    metadata.iccProfile = image.icc.size > 0 ? std::vector<uint8_t>(image.icc.data, image.icc.data + image.icc.size)
                                             : ProfileOfCodePoints(image.colorPrimaries, image.transferCharacteristics);
    return metadata;
}

// Converts the decoded colours to 8-bit rows of layout, rowBytes apart.
void ConvertRows(const avifDecoder& decoder, avifRGBFormat layout, uint8_t* rows, size_t rowBytes) {
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, decoder.image);
    rgb.depth = 8;
    rgb.format = layout;
    rgb.pixels = rows;
    rgb.rowBytes = uint32_t(rowBytes);
    Check(avifImageYUVToRGB(decoder.image, &rgb), decoder);
}

Bitmap Pixels(const avifDecoder& decoder) {
    Bitmap picture = Bitmap::Unfilled(int(decoder.image->width), int(decoder.image->height));
    if (!decoder.image->alphaPlane) {
        ConvertRows(decoder, AVIF_RGB_FORMAT_BGR, picture.RawScanLine(0), picture.RowBytes());
        return picture;
    }
    const size_t stride = size_t(picture.Width()) * 4;
    PixelStore rgba(stride * size_t(picture.Height()));
    ConvertRows(decoder, AVIF_RGB_FORMAT_RGBA, rgba.data(), stride);
    for (int y = 0; y < picture.Height(); ++y) {
        StoreRgbaRowOverWhite(rgba.data() + size_t(y) * stride, picture.RawScanLine(y), picture.Width());
    }
    return picture;
}

}  // namespace

bool LooksLikeAvif(std::span<const uint8_t> bytes) { return HasFileTypeBrand(bytes, {"avif", "avis"}); }

PictureSize ReadAvifSize(std::span<const uint8_t> bytes) {
    const Decoder decoder = Parse(bytes);
    const avifImage& image = *decoder->image;
    return UprightSize({int(image.width), int(image.height)}, Orientation(image));
}

DecodedPicture ReadAvif(std::span<const uint8_t> bytes, const FileProgress& progress) {
    const Decoder decoder = Parse(bytes);
    CheckBacked(bytes, *decoder->image);
    // The AV1 decoder tells nothing while it works; the colours' conversion after it is the one other step.
    enum Step { kDecoded = 1, kConverted };
    ReportUnmeasuredStep(progress);
    Check(avifDecoderNextImage(decoder.get()), *decoder);
    ReportRows(progress, kDecoded, kConverted);
    // The first frame of a sequence may differ in size from what the header promised.
    CheckPictureSize(decoder->image->width, decoder->image->height);
    CheckBacked(bytes, *decoder->image);
    Bitmap picture = Pixels(*decoder);
    picture.SetModified(false);
    ReportRows(progress, kConverted, kConverted);
    return {std::move(picture), Metadata(*decoder->image)};
}

}  // namespace dotsmith
