#include "formats/writers/JpegWriter.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <exception>
#include <vector>

#include "core/Error.h"

namespace dotsmith {

namespace {

// libjpeg hands its output over in pieces of this size.
constexpr size_t kOutputBuffer = size_t(1) << 16;

// libjpeg's error exit and destination, with what they need. The sink may
// throw; the exception waits here while libjpeg unwinds by longjmp.
struct JpegOutput {
    jpeg_error_mgr errors{};
    jpeg_destination_mgr destination{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    std::exception_ptr sinkFailure;
    ByteSink* sink = nullptr;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kOutputBuffer);
};

JpegOutput& OutputOf(j_compress_ptr info) { return *static_cast<JpegOutput*>(info->client_data); }

[[noreturn]] void OnError(j_common_ptr info) {
    auto& output = *static_cast<JpegOutput*>(info->client_data);
    info->err->format_message(info, output.message);
    std::longjmp(output.jump, 1);
}

void StartBuffer(j_compress_ptr info) {
    JpegOutput& output = OutputOf(info);
    info->dest->next_output_byte = output.buffer.data();
    info->dest->free_in_buffer = output.buffer.size();
}

// The jump is made outside the handler, so that no exception is in flight.
void PutBytes(j_compress_ptr info, size_t count) {
    JpegOutput& output = OutputOf(info);
    try {
        output.sink->Put(std::span(output.buffer.data(), count));
        return;
    } catch (...) {
        output.sinkFailure = std::current_exception();
    }
    std::longjmp(output.jump, 1);
}

boolean PutFullBuffer(j_compress_ptr info) {
    PutBytes(info, kOutputBuffer);
    StartBuffer(info);
    return TRUE;
}

void PutRest(j_compress_ptr info) { PutBytes(info, kOutputBuffer - info->dest->free_in_buffer); }

void Configure(jpeg_compress_struct& info, const Bitmap& picture, int quality) {
    info.image_width = JDIMENSION(picture.Width());
    info.image_height = JDIMENSION(picture.Height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (quality >= kFullChromaQuality) {
        info.comp_info[0].h_samp_factor = 1;
        info.comp_info[0].v_samp_factor = 1;
    }
}

// Frees libjpeg's memory however the encoding ends: by the jump back from an
// error, or by a throwing progress callback.
struct CompressorScope {
    jpeg_compress_struct& info;
    ~CompressorScope() { jpeg_destroy_compress(&info); }
};

}  // namespace

void WriteJpeg(const Bitmap& picture, ByteSink& sink, const SaveOptions& options, const FileProgress& progress) {
    if (picture.IsEmpty()) throw Error("Cannot save an empty picture as JPEG.");
    jpeg_compress_struct info{};
    const CompressorScope scope{info};
    JpegOutput output;
    output.sink = &sink;
    info.client_data = &output;
    info.err = jpeg_std_error(&output.errors);
    output.errors.error_exit = OnError;
    output.destination.init_destination = StartBuffer;
    output.destination.empty_output_buffer = PutFullBuffer;
    output.destination.term_destination = PutRest;
    if (setjmp(output.jump)) {
        if (output.sinkFailure) std::rethrow_exception(output.sinkFailure);
        throw Error(std::string("JPEG: ") + output.message);
    }
    jpeg_create_compress(&info);
    info.dest = &output.destination;
    Configure(info, picture, options.quality.value_or(kHighestQuality));
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        // libjpeg only reads the rows it is given.
        JSAMPROW row = const_cast<uint8_t*>(picture.ScanLine(y));
        jpeg_write_scanlines(&info, &row, 1);
        ReportRows(progress, y + 1, picture.Height());
    }
    jpeg_finish_compress(&info);
}

}  // namespace dotsmith
