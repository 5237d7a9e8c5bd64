#include "formats/Jpeg.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "formats/ByteReader.h"
#include "formats/Orientation.h"

namespace dotsmith {

namespace {

// A hostile progressive file can hold thousands of tiny scans, each of which
// costs a pass over the whole picture; real encoders write a dozen or so.
constexpr int kMaxScans = 1000;
// Even a flat grey picture costs a few bits per 8 x 8 block; a header that
// promises more pixels than that is a lie we need not allocate for.
constexpr size_t kBestRatio = 1024;

struct JpegErrors {
    jpeg_error_mgr manager{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void OnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about the metadata leave the pixels whole; every other warning
// means libjpeg lost part of the picture and would fill it with grey.
bool HarmlessWarning(int code) {
    return code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR || code == JWRN_EXTRANEOUS_DATA ||
           code == JWRN_BOGUS_ICC;
}

void FailOnDamage(j_common_ptr info, int level) {
    if (level < 0 && !HarmlessWarning(info->err->msg_code)) OnError(info);
}

void LimitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "too many scans");
        std::longjmp(errors->jump, 1);
    }
}

// Adobe writes CMYK inverted (255 means no ink), and so does everyone since.
void StoreCmykRow(const uint8_t* cmyk, uint8_t* bgr, int width) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const int k = cmyk[3];
        bgr[0] = uint8_t((cmyk[2] * k + 127) / 255);
        bgr[1] = uint8_t((cmyk[1] * k + 127) / 255);
        bgr[2] = uint8_t((cmyk[0] * k + 127) / 255);
    }
}

// Reads the header and hands the decompressor to work. libjpeg's errors
// jump back here, past work's frame, so work must keep every object that
// needs destroying in its caller's frame.
template <typename Work>
void WithHeaderRead(std::span<const uint8_t> bytes, Work&& work) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnError;
    errors.manager.emit_message = FailOnDamage;
    errors.progress.progress_monitor = LimitScans;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        FailLoad("JPEG", errors.message);
    }
    jpeg_create_decompress(&info);
    info.progress = &errors.progress;
    jpeg_mem_src(&info, bytes.data(), (unsigned long)bytes.size());
    // EXIF and ICC profiles, kept for the metadata.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    try {
        CheckPictureSize(info.image_width, info.image_height);
        work(info);
    } catch (...) {
        jpeg_destroy_decompress(&info);
        throw;
    }
    jpeg_destroy_decompress(&info);
}

// The EXIF orientation and the ICC profile among the header's markers.
PictureMetadata MetadataOfHeader(jpeg_decompress_struct& info) {
    PictureMetadata metadata;
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && metadata.orientation == 1) {
            metadata.orientation = ExifOrientation({marker->data, marker->data_length});
        }
    }
    JOCTET* profile = nullptr;
    unsigned int length = 0;
    if (jpeg_read_icc_profile(&info, &profile, &length)) {
        metadata.iccProfile.assign(profile, profile + length);
        std::free(profile);
    }
    return metadata;
}

}  // namespace

PictureSize ReadJpegSize(std::span<const uint8_t> bytes) {
    PictureSize size;
    WithHeaderRead(bytes, [&](jpeg_decompress_struct& info) {
        size = {int(info.image_width), int(info.image_height)};
    });
    return size;
}

PictureMetadata ReadJpegMetadata(std::span<const uint8_t> bytes) {
    PictureMetadata metadata;
    WithHeaderRead(bytes, [&](jpeg_decompress_struct& info) { metadata = MetadataOfHeader(info); });
    return metadata;
}

DecodedPicture ReadJpeg(std::span<const uint8_t> bytes, const FileProgress& progress) {
    PictureMetadata metadata;
    std::optional<UprightRows> rows;
    std::vector<uint8_t> cmykRow;
    WithHeaderRead(bytes, [&](jpeg_decompress_struct& info) {
        metadata = MetadataOfHeader(info);
        const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
        ByteReader(bytes, "JPEG").NeedEncoded(size_t(info.image_width) * info.image_height * 3, kBestRatio);
        const int width = int(info.image_width);
        // Turned while it decodes: a photo from a turned camera costs no second picture.
        rows.emplace(PictureSize{width, int(info.image_height)}, metadata.orientation);
        if (cmyk) cmykRow.resize(size_t(width) * 4);
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            const int y = int(info.output_scanline);
            JSAMPROW row = cmyk ? cmykRow.data() : rows->StoredRow(y);
            jpeg_read_scanlines(&info, &row, 1);
            if (cmyk) StoreCmykRow(cmykRow.data(), rows->StoredRow(y), width);
            rows->RowDone(y);
            ReportRows(progress, y + 1, int(info.output_height));
        }
        jpeg_finish_decompress(&info);
    });
    metadata.orientation = 1;
    return {rows->Finish(), std::move(metadata)};
}

}  // namespace dotsmith
