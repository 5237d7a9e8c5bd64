/*
 * Builds picture files in memory for tests, each through its format's own encoder library, from an
 * RgbaPicture that ToRgba makes from a Bitmap. Extras carry an ICC profile, an EXIF block and, for
 * AVIF and HEIF, colour code points, and each encoder attaches those its format takes. Every
 * library failure is turned into a std::runtime_error by Require. WriteScratch stores bytes under
 * the test output folder; EncodeTiff also uses it, because its file is written to a path and read
 * back.
 */
#include "support/EncodedPictures.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <avif/avif.h>
#include <jxl/encode.h>
#include <jxl/encode_cxx.h>
#include <lcms2.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dotsmith::testing {

namespace {

namespace fs = std::filesystem;

// Every library failure becomes an exception, so a test that asks for a picture stops there
// instead of going on with an empty or partial file.
void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("cannot make the test picture: ") + what);
}

// Reads only the alpha bytes, every fourth from index 3. Any value other than 255 counts, so one
// half-transparent pixel makes the encoders keep an alpha channel. An empty picture gives false.
bool HasAlpha(const RgbaPicture& picture) {
    for (size_t i = 3; i < picture.rgba.size(); i += 4) {
        if (picture.rgba[i] != 255) return true;
    }
    return false;
}

// Drops every fourth byte, so a 2-pixel picture's 8 RGBA bytes become 6 RGB bytes. Three-channel
// encoders are fed this: JPEG and TIFF always, and HEIC and JPEG XL when HasAlpha is false.
std::vector<uint8_t> RgbOf(const RgbaPicture& picture) {
    std::vector<uint8_t> rgb;
    rgb.reserve(picture.rgba.size() / 4 * 3);
    // The range [i, i + 3) copies red, green and blue and stops before alpha.
    for (size_t i = 0; i < picture.rgba.size(); i += 4) rgb.insert(rgb.end(), &picture.rgba[i], &picture.rgba[i + 3]);
    return rgb;
}

// The JPEG APP1 marker needs this identifier and its two zero bytes before the TIFF header, which
// Extras::exif leaves out.
std::vector<uint8_t> WithExifHeader(const std::vector<uint8_t>& exif) {
    std::vector<uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
    block.insert(block.end(), exif.begin(), exif.end());
    return block;
}

// Puts the extras' chunks into a WebP file.
std::vector<uint8_t> WithWebpChunks(std::vector<uint8_t> file, const Extras& extras) {
    // With nothing to add, the encoder's file is returned as it is, without a pass through the
    // muxer.
    if (extras.iccProfile.empty() && extras.exif.empty()) return file;
    const WebPData image{file.data(), file.size()};
    // A copy_data of 1 makes the mux keep its own copy of the image and, below, of each chunk.
    WebPMux* mux = WebPMuxCreate(&image, 1);
    Require(mux != nullptr, "WebP mux");
    if (!extras.iccProfile.empty()) {
        const WebPData icc{extras.iccProfile.data(), extras.iccProfile.size()};
        Require(WebPMuxSetChunk(mux, "ICCP", &icc, 1) == WEBP_MUX_OK, "WebP ICCP");
    }
    if (!extras.exif.empty()) {
        const WebPData exif{extras.exif.data(), extras.exif.size()};
        Require(WebPMuxSetChunk(mux, "EXIF", &exif, 1) == WEBP_MUX_OK, "WebP EXIF");
    }
    WebPData assembled;
    WebPDataInit(&assembled);
    Require(WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK, "WebP assemble");
    // The assembled bytes belong to libwebp, so they are copied out before WebPDataClear frees
    // them.
    std::vector<uint8_t> result(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return result;
}

// use_argb keeps the imported samples as ARGB instead of converting them to YUV. The stride is
// width * 4 because rgba rows are packed without padding.
void ImportInto(WebPPicture& webp, const RgbaPicture& picture) {
    Require(WebPPictureInit(&webp) != 0, "WebP picture");
    webp.use_argb = 1;
    webp.width = picture.width;
    webp.height = picture.height;
    Require(WebPPictureImportRGBA(&webp, picture.rgba.data(), picture.width * 4) != 0, "WebP import");
}

// exact = 1 keeps the RGB of fully transparent pixels, which the encoder may otherwise change.
// With lossless set, the pixels then come back exactly.
WebPConfig WebpConfig(bool lossless) {
    WebPConfig config;
    Require(WebPConfigInit(&config) != 0, "WebP config");
    config.lossless = lossless;
    config.quality = 100;
    config.exact = 1;
    return config;
}

// libheif calls this with the finished file's bytes. userdata is the vector handed to
// heif_context_write, and the bytes are appended to it. It always reports success.
heif_error HeifWriteBytes(heif_context*, const void* data, size_t size, void* userdata) {
    auto* out = static_cast<std::vector<uint8_t>*>(userdata);
    out->insert(out->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// libpng's write callback. The vector comes from png_set_write_fn's io pointer, and each block is
// appended in the order libpng writes it.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

// Rows run top to bottom and pixels left to right, four bytes each, so pixel (x, y) starts at byte
// (y * width + x) * 4. In a 3 x 2 bitmap, (1, 1) starts at byte 16. Without an alpha function
// every pixel gets 255, which HasAlpha then reads as opaque.
RgbaPicture ToRgba(const Bitmap& picture, const std::function<uint8_t(int x, int y)>& alpha) {
    RgbaPicture rgba{picture.Width(), picture.Height(), {}};
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Colour c = picture.Pixel(x, y);
            rgba.rgba.insert(rgba.rgba.end(), {uint8_t(RedOf(c)), uint8_t(GreenOf(c)), uint8_t(BlueOf(c)),
                                               alpha ? alpha(x, y) : uint8_t(255)});
        }
    }
    return rgba;
}

// Encodes into a memory writer, copies the bytes out and frees the writer and the picture, and
// only then checks the result. A failed encode therefore releases both before Require throws. The
// extras are added afterwards by WithWebpChunks.
std::vector<uint8_t> EncodeWebp(const RgbaPicture& picture, bool lossless, const Extras& extras) {
    WebPConfig config = WebpConfig(lossless);
    WebPPicture webp;
    ImportInto(webp, picture);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    webp.writer = WebPMemoryWrite;
    webp.custom_ptr = &writer;
    const bool encoded = WebPEncode(&config, &webp) != 0;
    std::vector<uint8_t> file(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    WebPPictureFree(&webp);
    Require(encoded, "WebP encode");
    return WithWebpChunks(std::move(file), extras);
}

// Frames are lossless and 100 ms apart, at timestamps 0, 100, 200 and so on. The encoder's canvas
// takes the first frame's size.
std::vector<uint8_t> EncodeAnimatedWebp(const std::vector<RgbaPicture>& frames) {
    WebPAnimEncoderOptions options;
    Require(WebPAnimEncoderOptionsInit(&options) != 0, "WebP animation options");
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(frames[0].width, frames[0].height, &options);
    Require(encoder != nullptr, "WebP animation");
    int timestamp = 0;
    WebPConfig config = WebpConfig(true);
    for (const RgbaPicture& frame : frames) {
        WebPPicture webp;
        ImportInto(webp, frame);
        const bool added = WebPAnimEncoderAdd(encoder, &webp, timestamp, &config) != 0;
        WebPPictureFree(&webp);
        Require(added, "WebP frame");
        timestamp += 100;
    }
    // The closing call with no picture gives the last frame its end time, and so its duration.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    Require(WebPAnimEncoderAssemble(encoder, &data) != 0, "WebP animation assemble");
    std::vector<uint8_t> file(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return file;
}

// Encodes the frame alone as a lossless still, then wraps that bitstream as the single ANMF frame
// of a new mux, at (left, top), with no disposal and no blending. WebP stores frame offsets
// divided by two, so only even offsets are kept as given.
std::vector<uint8_t> AnimationOfOneFrame(const RgbaPicture& frame, int canvasWidth, int canvasHeight, int left,
                                         int top) {
    const std::vector<uint8_t> still = EncodeWebp(frame, true);
    WebPMux* mux = WebPMuxNew();
    Require(mux != nullptr, "WebP mux");
    WebPMuxFrameInfo info{};
    info.bitstream = {still.data(), still.size()};
    info.x_offset = left;
    info.y_offset = top;
    info.duration = 100;
    info.id = WEBP_CHUNK_ANMF;
    info.dispose_method = WEBP_MUX_DISPOSE_NONE;
    info.blend_method = WEBP_MUX_NO_BLEND;
    // The fields are the background colour and a loop count of 0, which loops without end.
    WebPMuxAnimParams params{0xFFFFFFFF, 0};
    // The && chain stops at the first mux call that fails, and assembly is tried only if all of
    // them succeeded. Cleanup runs either way before Require throws.
    const bool made = WebPMuxPushFrame(mux, &info, 1) == WEBP_MUX_OK &&
                      WebPMuxSetAnimationParams(mux, &params) == WEBP_MUX_OK &&
                      WebPMuxSetCanvasSize(mux, canvasWidth, canvasHeight) == WEBP_MUX_OK;
    WebPData data;
    WebPDataInit(&data);
    const bool assembled = made && WebPMuxAssemble(mux, &data) == WEBP_MUX_OK;
    std::vector<uint8_t> file(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPMuxDelete(mux);
    Require(assembled, "WebP animation of one frame");
    return file;
}

// Converts RGBA to 8-bit YUV 4:4:4 with the identity matrix at full range, so the planes hold the
// RGB components unchanged. The encoder then runs at the lossless quantizer for colour and alpha,
// so decoded pixels equal the input.
std::vector<uint8_t> EncodeAvif(const RgbaPicture& picture, const Extras& extras, AvifTransforms transforms) {
    avifImage* image = avifImageCreate(uint32_t(picture.width), uint32_t(picture.height), 8, AVIF_PIXEL_FORMAT_YUV444);
    // Colours coded as they are, at full range: lossless.
    image->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_IDENTITY;
    image->yuvRange = AVIF_RANGE_FULL;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    // The const_cast only fills avifRGBImage's pointer field; the conversion below reads from it.
    rgb.pixels = const_cast<uint8_t*>(picture.rgba.data());
    rgb.rowBytes = uint32_t(picture.width) * 4;
    Require(avifImageRGBToYUV(image, &rgb) == AVIF_RESULT_OK, "AVIF colours");
    // The primaries and transfer are copied from Extras as given; the default of 2 leaves each
    // unspecified.
    image->colorPrimaries = avifColorPrimaries(extras.primaries);
    image->transferCharacteristics = avifTransferCharacteristics(extras.transfer);
    if (!extras.iccProfile.empty()) avifImageSetProfileICC(image, extras.iccProfile.data(), extras.iccProfile.size());
    if (!extras.exif.empty()) avifImageSetMetadataExif(image, extras.exif.data(), extras.exif.size());
    // quarterTurns goes as given into the irot angle, and mirror into the imir mode. Each box is
    // flagged only when asked for, so the defaults give a file with neither.
    if (transforms.quarterTurns != 0) {
        image->transformFlags |= AVIF_TRANSFORM_IROT;
        image->irot.angle = uint8_t(transforms.quarterTurns);
    }
    if (transforms.mirror >= 0) {
        image->transformFlags |= AVIF_TRANSFORM_IMIR;
        image->imir.mode = uint8_t(transforms.mirror);
    }
    avifEncoder* encoder = avifEncoderCreate();
    // Setting both ends of each quantizer range to lossless pins colour and alpha there. The
    // fastest speed only shortens encoding.
    encoder->minQuantizer = encoder->maxQuantizer = AVIF_QUANTIZER_LOSSLESS;
    encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = AVIF_QUANTIZER_LOSSLESS;
    encoder->speed = AVIF_SPEED_FASTEST;
    avifRWData output = AVIF_DATA_EMPTY;
    // The output is copied and all three objects destroyed before the result is checked, so a
    // failure does not skip the cleanup.
    const avifResult result = avifEncoderWrite(encoder, image, &output);
    std::vector<uint8_t> file(output.data, output.data + output.size);
    avifRWDataFree(&output);
    avifEncoderDestroy(encoder);
    avifImageDestroy(image);
    Require(result == AVIF_RESULT_OK, "AVIF encode");
    return file;
}

// Makes an HEVC still at quality 100 with 4:4:4 chroma, from interleaved RGB or RGBA depending on
// HasAlpha. This is one of the lossy paths, so decoded pixels may differ slightly from the input.
std::vector<uint8_t> EncodeHeic(const RgbaPicture& picture, const Extras& extras) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    Require(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok,
            "HEVC encoder");
    heif_encoder_set_lossy_quality(encoder, 100);
    heif_encoder_set_parameter_string(encoder, "chroma", "444");
    const bool alpha = HasAlpha(picture);
    heif_image* image = nullptr;
    heif_image_create(picture.width, picture.height, heif_colorspace_RGB,
                      alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image);
    // The plane's stride may exceed a row's bytes, so rows are copied one at a time to y * stride
    // rather than in one block.
    heif_image_add_plane(image, heif_channel_interleaved, picture.width, picture.height, 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // Either way, samples holds rows packed at rowBytes each. A 10-pixel-wide RGB row is 30 bytes.
    const std::vector<uint8_t> samples = alpha ? picture.rgba : RgbOf(picture);
    const size_t rowBytes = size_t(picture.width) * (alpha ? 4 : 3);
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(samples.data() + size_t(y) * rowBytes, rowBytes, plane + size_t(y) * size_t(stride));
    }
    if (!extras.iccProfile.empty()) {
        // "prof" is the colour box type for an ICC profile.
        heif_image_set_raw_color_profile(image, "prof", extras.iccProfile.data(), extras.iccProfile.size());
    }
    heif_encoding_options* options = heif_encoding_options_alloc();
    // An nclx profile is attached only when either code point differs from 2. Clearing
    // macOS_compatibility_workaround_no_nclx_profile keeps it in the file.
    if (extras.primaries != 2 || extras.transfer != 2) {
        heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
        nclx->color_primaries = heif_color_primaries(extras.primaries);
        nclx->transfer_characteristics = heif_transfer_characteristics(extras.transfer);
        heif_image_set_nclx_color_profile(image, nclx);
        heif_nclx_color_profile_free(nclx);
        options->macOS_compatibility_workaround_no_nclx_profile = 0;  // else the code points are left out
    }
    heif_image_handle* handle = nullptr;
    // Writing is tried only after a successful encode. heif_writer version 1 with HeifWriteBytes
    // appends into file. Every object is released before Require throws.
    const bool encoded = heif_context_encode_image(context, image, encoder, options, &handle).code == heif_error_Ok;
    heif_encoding_options_free(options);
    std::vector<uint8_t> file;
    heif_writer writer{1, HeifWriteBytes};
    const bool written = encoded && heif_context_write(context, &writer, &file).code == heif_error_Ok;
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    Require(written, "HEIC encode");
    return file;
}

// The first frame sets the size, the alpha choice and the colour set-up for the whole image, so
// every frame's samples must have that size and channel count. With more than one frame the stream
// is an animation at 10 ticks per second, and each frame lasts one tick, 100 ms.
std::vector<uint8_t> EncodeJxl(const std::vector<RgbaPicture>& frames, const Extras& extras, int orientation) {
    const JxlEncoderPtr encoder = JxlEncoderMake(nullptr);
    const RgbaPicture& first = frames[0];
    const bool alpha = HasAlpha(first);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(first.width);
    info.ysize = uint32_t(first.height);
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    info.alpha_bits = alpha ? 8 : 0;
    info.num_extra_channels = alpha ? 1 : 0;
    info.uses_original_profile = JXL_TRUE;
    info.orientation = JxlOrientation(orientation);
    if (frames.size() > 1) {
        info.have_animation = JXL_TRUE;
        info.animation.tps_numerator = 10;
        info.animation.tps_denominator = 1;
    }
    Require(JxlEncoderSetBasicInfo(encoder.get(), &info) == JXL_ENC_SUCCESS, "JPEG XL basic info");
    if (alpha) {
        JxlExtraChannelInfo channel;
        JxlEncoderInitExtraChannelInfo(JXL_CHANNEL_ALPHA, &channel);
        channel.bits_per_sample = 8;
        Require(JxlEncoderSetExtraChannelInfo(encoder.get(), 0, &channel) == JXL_ENC_SUCCESS, "JPEG XL alpha");
    }
    // With no profile the image is declared sRGB; otherwise the ICC bytes are embedded. Lossless
    // frames need uses_original_profile, which the basic info above sets.
    if (extras.iccProfile.empty()) {
        JxlColorEncoding srgb;
        JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
        Require(JxlEncoderSetColorEncoding(encoder.get(), &srgb) == JXL_ENC_SUCCESS, "JPEG XL colours");
    } else {
        Require(JxlEncoderSetICCProfile(encoder.get(), extras.iccProfile.data(), extras.iccProfile.size()) ==
                    JXL_ENC_SUCCESS,
                "JPEG XL profile");
    }
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    Require(JxlEncoderSetFrameLossless(settings, JXL_TRUE) == JXL_ENC_SUCCESS, "JPEG XL lossless");
    for (const RgbaPicture& frame : frames) {
        if (info.have_animation) {
            JxlFrameHeader header;
            JxlEncoderInitFrameHeader(&header);
            header.duration = 1;
            JxlEncoderSetFrameHeader(settings, &header);
        }
        const std::vector<uint8_t> samples = alpha ? frame.rgba : RgbOf(frame);
        // Interleaved channels, 3 or 4 per pixel, 8 bits each, in native order. An alignment of 0
        // means rows are packed without padding.
        const JxlPixelFormat format{alpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
        Require(JxlEncoderAddImageFrame(settings, &format, samples.data(), samples.size()) == JXL_ENC_SUCCESS,
                "JPEG XL frame");
    }
    // Closing the input first tells the encoder that no more frames come. The output loop starts
    // with 4096 bytes and doubles the buffer whenever the encoder needs more, resetting next and
    // available to the same written count. For example, a full 4096 becomes 8192 with 4096 free.
    // The final resize trims the buffer to the bytes written.
    JxlEncoderCloseInput(encoder.get());
    std::vector<uint8_t> file(4096);
    uint8_t* next = file.data();
    size_t available = file.size();
    JxlEncoderStatus status = JXL_ENC_NEED_MORE_OUTPUT;
    while ((status = JxlEncoderProcessOutput(encoder.get(), &next, &available)) == JXL_ENC_NEED_MORE_OUTPUT) {
        const size_t written = size_t(next - file.data());
        file.resize(file.size() * 2);
        next = file.data() + written;
        available = file.size() - written;
    }
    Require(status == JXL_ENC_SUCCESS, "JPEG XL encode");
    file.resize(size_t(next - file.data()));
    return file;
}

// Encodes at quality 100 with every component's sampling factors set to 1, so chroma is not
// subsampled. jpeg_set_defaults must come after the size and colour space and before these
// overrides. Markers go after jpeg_start_compress and before the first scanline.
std::vector<uint8_t> EncodeJpeg(const RgbaPicture& picture, const Extras& extras) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates and grows buffer itself. After jpeg_finish_compress, buffer and size
    // hold the file, which is copied out and then freed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    if (!extras.exif.empty()) {
        const std::vector<uint8_t> block = WithExifHeader(extras.exif);
        // JPEG_APP0 + 1 is the APP1 marker, which carries EXIF.
        jpeg_write_marker(&info, JPEG_APP0 + 1, block.data(), unsigned(block.size()));
    }
    if (!extras.iccProfile.empty()) {
        jpeg_write_icc_profile(&info, extras.iccProfile.data(), unsigned(extras.iccProfile.size()));
    }
    std::vector<uint8_t> rgb = RgbOf(picture);
    // next_scanline counts the rows already written, so it drives the loop and also gives the
    // row's offset: row y starts at y * width * 3 in rgb.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + size_t(info.next_scanline) * size_t(picture.width) * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

// Writes 8-bit RGBA rows through PngWrite into file. Any later libpng error jumps back to this
// setjmp, where the structs are destroyed before Require throws.
std::vector<uint8_t> EncodePng(const RgbaPicture& picture, const Extras& extras) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> file;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Require(false, "PNG encode");
    }
    png_set_write_fn(png, &file, PngWrite, nullptr);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!extras.iccProfile.empty()) {
        // The profile's name is fixed and a compression type of 0 is passed; libpng compresses the
        // profile itself.
        png_set_iCCP(png, info, "profile", 0, extras.iccProfile.data(), png_uint_32(extras.iccProfile.size()));
    }
    // eXIf takes the TIFF-header block as it is, without the prefix that JPEG needs.
    if (!extras.exif.empty()) png_set_eXIf_1(png, info, png_uint_32(extras.exif.size()), const_cast<png_bytep>(extras.exif.data()));
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, picture.rgba.data() + size_t(y) * size_t(picture.width) * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// An empty scratch file is made first and its path reused. The picture is written as one strip of
// 8-bit contiguous RGB, with alpha dropped and Extras::exif not written, and the closed file is
// then read back whole.
std::vector<uint8_t> EncodeTiff(const RgbaPicture& picture, const Extras& extras) {
    const std::string path = WriteScratch("encoded.tif", {});
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    Require(tiff != nullptr, "TIFF open");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(picture.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(picture.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(picture.height));
    if (!extras.iccProfile.empty()) {
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(extras.iccProfile.size()), extras.iccProfile.data());
    }
    std::vector<uint8_t> rgb = RgbOf(picture);
    for (int y = 0; y < picture.height; ++y) {
        TIFFWriteScanline(tiff, rgb.data() + size_t(y) * size_t(picture.width) * 3, uint32_t(y), 0);
    }
    TIFFClose(tiff);
    // TIFFClose has written the file out, so the stream reads it complete.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// orientation is cut to one byte and put where each byte order keeps a short's low byte: first in
// the little-endian value field, second in the big-endian one.
std::vector<uint8_t> ExifWithOrientation(int orientation, bool littleEndian) {
    const auto value = uint8_t(orientation);
    if (littleEndian) {
        return {'I', 'I', 42, 0, 8, 0, 0, 0,             // header, the directory at 8
                1,   0,                                  // one entry
                0x12, 0x01, 3, 0, 1, 0, 0, 0, value, 0, 0, 0,  // orientation, a short
                0,   0,   0, 0};                         // no next directory
    }
    return {'M', 'M', 0, 42, 0, 0, 0, 8,
            0,   1,
            0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, value, 0, 0,
            0,   0,   0, 0};
}

// Builds the profile from the D65 white point, the P3 primaries and one type-4 parametric curve
// shared by all three channels. The first cmsSaveProfileToMem call, with no buffer, only reports
// the size; the second fills the vector. The curve is freed after the profile is closed.
std::vector<uint8_t> DisplayP3Profile() {
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    // sRGB's curve: a straight foot, then a power of 2.4.
    const cmsFloat64Number srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return bytes;
}

// The DOTSMITH_TEST_OUTPUT/encoded folder is created if missing, and an existing file of that name
// is truncated, so repeated runs overwrite it. out closes when the function returns, so the file
// is complete once a caller opens the path. An empty byte list gives an empty file.
std::string WriteScratch(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path dir = fs::path(DOTSMITH_TEST_OUTPUT) / "encoded";
    fs::create_directories(dir);
    const fs::path path = dir / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

}  // namespace dotsmith::testing
