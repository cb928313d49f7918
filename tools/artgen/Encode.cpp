// PNG through Cairo; baseline JPEG through libjpeg (Cairo writes no JPEG).
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "Artgen.h"

namespace artgen {

// The file is written by Cairo itself, so the status it returns is the one failure signal; its
// text goes into `error`, which is left alone on success.
bool WritePng(cairo_surface_t* surface, const std::string& file, std::string& error) {
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

// Reads the pixels as 32-bit words with red in bits 16 to 23, so the surface must be an image
// surface in such a format. Failing to open, flush or close the file gives false with `error` set.
bool WriteJpeg(cairo_surface_t* surface, const std::string& file, int quality, std::string& error) {
    // Pending drawing must reach the pixel memory before it is read.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality call then rescales
    // the tables installed here.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    // jpeg_write_scanlines advances next_scanline, which both picks the source row and ends the
    // loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto* px =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(cinfo.next_scanline) * stride);
        for (int x = 0; x < w; ++x) {
            // Opaque art: premultiplied channels are the colour itself.
            row[x * 3 + 0] = static_cast<unsigned char>((px[x] >> 16) & 0xff);
            // A pixel 0xff336699 becomes the bytes 0x33, 0x66, 0x99.
            row[x * 3 + 1] = static_cast<unsigned char>((px[x] >> 8) & 0xff);
            row[x * 3 + 2] = static_cast<unsigned char>(px[x] & 0xff);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Both results are kept so that the file is closed even when the flush fails.
    const bool ok = std::fflush(out) == 0;
    const bool closed = std::fclose(out) == 0;
    if (!ok || !closed) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace artgen
