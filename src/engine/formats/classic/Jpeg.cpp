#include "formats/classic/Jpeg.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <array>
#include <csetjmp>
#include <memory>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "formats/registry/ByteReader.h"
#include "formats/colour/Orientation.h"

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

// libjpeg's source of compressed data: a source's bytes, a buffer at a time.
struct SourceReader {
    static constexpr size_t kBuffer = size_t(1) << 16;

    SourceReader(ByteSource& source, JpegErrors& errors) : source(source), errors(errors) {
        manager.init_source = [](j_decompress_ptr) {};
        manager.fill_input_buffer = Fill;
        manager.skip_input_data = Skip;
        manager.resync_to_restart = jpeg_resync_to_restart;
        manager.term_source = [](j_decompress_ptr) {};
    }

    static SourceReader& Of(j_decompress_ptr info) { return *reinterpret_cast<SourceReader*>(info->src); }

    static boolean Fill(j_decompress_ptr info) {
        SourceReader& reader = Of(info);
        size_t count = 0;
        bool failed = false;
        try {
            count = reader.source.Read(reader.buffer.data(), kBuffer);
        } catch (const std::exception& e) {
            std::snprintf(reader.errors.message, sizeof reader.errors.message, "%s", e.what());
            failed = true;
        }
        // Out of the handler first: a jump skips destructors.
        if (failed) std::longjmp(reader.errors.jump, 1);
        if (count == 0) {
            // As libjpeg's own sources do at the end: warn (which refuses
            // the file as truncated), else end the picture there.
            WARNMS(info, JWRN_JPEG_EOF);
            reader.buffer[0] = 0xFF;
            reader.buffer[1] = JPEG_EOI;
            count = 2;
        }
        reader.manager.next_input_byte = reader.buffer.data();
        reader.manager.bytes_in_buffer = count;
        return TRUE;
    }

    static void Skip(j_decompress_ptr info, long count) {
        if (count <= 0) return;
        SourceReader& reader = Of(info);
        const size_t skip = size_t(count);
        if (skip <= reader.manager.bytes_in_buffer) {
            reader.manager.next_input_byte += skip;
            reader.manager.bytes_in_buffer -= skip;
            return;
        }
        reader.source.Seek(reader.source.Position() + (skip - reader.manager.bytes_in_buffer));
        reader.manager.bytes_in_buffer = 0;
    }

    jpeg_source_mgr manager{};  // first, so that libjpeg's pointer to it is one to the reader
    ByteSource& source;
    JpegErrors& errors;
    std::array<JOCTET, kBuffer> buffer{};
};

// Reads the header and hands the decompressor to work. libjpeg's errors
// jump back here, past work's frame, so work must keep every object that
// needs destroying in its caller's frame.
template <typename Work>
void WithHeaderRead(ByteSource& source, Work&& work) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    const auto reader = std::make_unique<SourceReader>(source, errors);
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
    info.src = &reader->manager;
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

template <typename Work>
void WithHeaderRead(std::span<const uint8_t> bytes, Work&& work) {
    MemorySource source(bytes);
    WithHeaderRead(source, work);
}

// The orientation and the profile of the markers libjpeg kept.
PictureMetadata MetadataOf(jpeg_decompress_struct& info) {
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
    WithHeaderRead(bytes, [&](jpeg_decompress_struct& info) { metadata = MetadataOf(info); });
    return metadata;
}

DecodedPicture DecodeJpeg(ByteSource& source, const FileProgress& progress) {
    PictureMetadata metadata;
    std::optional<UprightRows> rows;
    std::vector<uint8_t> cmykRow;
    WithHeaderRead(source, [&](jpeg_decompress_struct& info) {
        const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
        NeedEncoded(source.Size(), size_t(info.image_width) * info.image_height * 3, kBestRatio, "JPEG");
        // Read while libjpeg still holds the header; a file that decodes is
        // never refused for what its metadata holds.
        try {
            metadata = MetadataOf(info);
        } catch (const Error&) {
            metadata = {};
        }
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

DecodedPicture ReadJpeg(std::span<const uint8_t> bytes, const FileProgress& progress) {
    MemorySource source(bytes);
    return DecodeJpeg(source, progress);
}

}  // namespace dotsmith
