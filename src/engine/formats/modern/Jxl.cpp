#include "formats/modern/Jxl.h"

#include <jxl/decode.h>
#include <jxl/decode_cxx.h>
#include <jxl/encode.h>
#include <jxl/thread_parallel_runner.h>
#include <jxl/thread_parallel_runner_cxx.h>

#include <utility>

#include "formats/plumbing/AlphaRows.h"
#include "formats/registry/ByteReader.h"
#include "formats/colour/Orientation.h"

namespace dotsmith {

namespace {

// libjxl spends some bytes on every 256 x 256 group even of a flat picture:
// about 9,000 pixels a byte at its best. A file that promises more than ten
// times that holds no picture worth allocating for.
constexpr size_t kBestPixelsPerByte = size_t(1) << 17;

[[noreturn]] void FailJxl(JxlDecoderStatus status) {
    FailLoad("JPEG XL", status == JXL_DEC_NEED_MORE_INPUT ? "file is truncated" : "damaged image data");
}

// A decoder holding the whole file, listening for events, that leaves
// turning the picture upright to us.
JxlDecoderPtr StartDecoder(std::span<const uint8_t> bytes, int events) {
    JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    if (!decoder || JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS ||
        JxlDecoderSetKeepOrientation(decoder.get(), JXL_TRUE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), bytes.data(), bytes.size()) != JXL_DEC_SUCCESS) {
        FailLoad("JPEG XL", "cannot start the decoder");
    }
    JxlDecoderCloseInput(decoder.get());
    return decoder;
}

JxlBasicInfo CheckedInfo(JxlDecoder* decoder) {
    JxlBasicInfo info{};
    if (JxlDecoderGetBasicInfo(decoder, &info) != JXL_DEC_SUCCESS) FailJxl(JXL_DEC_ERROR);
    CheckPictureSize(info.xsize, info.ysize);
    return info;
}

bool IsSrgb(const JxlColorEncoding& encoding) {
    const bool srgbPrimaries = encoding.color_space == JXL_COLOR_SPACE_GRAY ||
                               (encoding.color_space == JXL_COLOR_SPACE_RGB && encoding.primaries == JXL_PRIMARIES_SRGB);
    return srgbPrimaries && encoding.white_point == JXL_WHITE_POINT_D65 &&
           encoding.transfer_function == JXL_TRANSFER_FUNCTION_SRGB;
}

// The ICC profile of the pixels as decoded; none when they are sRGB. Files
// that store colours in the codec's own space are decoded to sRGB straight.
std::vector<uint8_t> ProfileOfPixels(JxlDecoder* decoder, const JxlBasicInfo& info) {
    JxlColorEncoding srgb{};
    JxlColorEncodingSetToSRGB(&srgb, info.num_color_channels == 1);
    JxlDecoderSetPreferredColorProfile(decoder, &srgb);
    JxlColorEncoding encoding{};
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) ==
            JXL_DEC_SUCCESS &&
        IsSrgb(encoding)) {
        return {};
    }
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS) {
        return {};
    }
    std::vector<uint8_t> profile(size);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, profile.data(), size) !=
        JXL_DEC_SUCCESS) {
        return {};
    }
    return profile;
}

// Where the decoder writes the first frame: straight into the picture's
// rows as red, green, blue, or beside it with alpha.
class Frame {
public:
    explicit Frame(const JxlBasicInfo& info)
        : picture_(Bitmap::Unfilled(int(info.xsize), int(info.ysize))), alpha_(info.alpha_bits > 0) {
        if (alpha_) rgba_.resize(size_t(picture_.Width()) * 4 * size_t(picture_.Height()));
    }

    void GiveBuffer(JxlDecoder* decoder) {
        const JxlPixelFormat format{alpha_ ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
        uint8_t* buffer = alpha_ ? rgba_.data() : picture_.RawScanLine(0);
        const size_t size = alpha_ ? rgba_.size() : picture_.RowBytes() * size_t(picture_.Height());
        size_t needed = 0;
        if (JxlDecoderImageOutBufferSize(decoder, &format, &needed) != JXL_DEC_SUCCESS || needed != size ||
            JxlDecoderSetImageOutBuffer(decoder, &format, buffer, size) != JXL_DEC_SUCCESS) {
            FailJxl(JXL_DEC_ERROR);
        }
    }

    Bitmap Finish() {
        const size_t width = size_t(picture_.Width());
        for (int y = 0; y < picture_.Height(); ++y) {
            uint8_t* row = picture_.RawScanLine(y);
            if (alpha_) {
                StoreRgbaRowOverWhite(rgba_.data() + size_t(y) * width * 4, row, picture_.Width());
            } else {
                for (size_t x = 0; x < width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
            }
        }
        picture_.SetModified(false);
        return std::move(picture_);
    }

private:
    Bitmap picture_;
    bool alpha_;
    PixelStore rgba_;
};

}  // namespace

bool LooksLikeJxl(std::span<const uint8_t> bytes) {
    const JxlSignature signature = JxlSignatureCheck(bytes.data(), bytes.size());
    return signature == JXL_SIG_CODESTREAM || signature == JXL_SIG_CONTAINER;
}

// The container's signature; a bare codestream's is shorter.
const size_t kLooksLikeJxlReads = 12;

PictureSize ReadJxlSize(std::span<const uint8_t> bytes) {
    const JxlDecoderPtr decoder = StartDecoder(bytes, JXL_DEC_BASIC_INFO);
    const JxlDecoderStatus status = JxlDecoderProcessInput(decoder.get());
    if (status != JXL_DEC_BASIC_INFO) FailJxl(status);
    const JxlBasicInfo info = CheckedInfo(decoder.get());
    return UprightSize({int(info.xsize), int(info.ysize)}, info.orientation);
}

DecodedPicture ReadJxl(std::span<const uint8_t> bytes, const FileProgress& progress) {
    const JxlDecoderPtr decoder = StartDecoder(bytes, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE);
    const JxlThreadParallelRunnerPtr runner =
        JxlThreadParallelRunnerMake(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads());
    if (!runner || JxlDecoderSetParallelRunner(decoder.get(), JxlThreadParallelRunner, runner.get()) != JXL_DEC_SUCCESS) {
        FailLoad("JPEG XL", "cannot start the decoder");
    }
    JxlBasicInfo info{};
    PictureMetadata metadata;
    std::unique_ptr<Frame> frame;
    // libjxl tells nothing until the whole frame is decoded.
    ReportUnmeasuredStep(progress);
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder.get());
        switch (status) {
            case JXL_DEC_BASIC_INFO:
                info = CheckedInfo(decoder.get());
                NeedEncoded(bytes.size(), size_t(info.xsize) * info.ysize, kBestPixelsPerByte, "JPEG XL");
                metadata.orientation = int(info.orientation);
                break;
            case JXL_DEC_COLOR_ENCODING: metadata.iccProfile = ProfileOfPixels(decoder.get(), info); break;
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
                // Allocated only now that the frame's header has been read, so
                // that a file broken before it costs no picture.
                if (!frame) frame = std::make_unique<Frame>(info);
                frame->GiveBuffer(decoder.get());
                break;
            case JXL_DEC_FULL_IMAGE: {
                // The first frame is all we show of an animation.
                Bitmap picture = frame->Finish();
                ReportRows(progress, picture.Height(), picture.Height());
                return {std::move(picture), std::move(metadata)};
            }
            default: FailJxl(status);
        }
    }
}

}  // namespace dotsmith
