/*
 * Encodes RGB pixels to JPEG in memory and decodes them again with libjpeg alone. Tests use the
 * result as a reference for the program's own codec.
 */
#include "tests/common/ReferenceTrip.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace TestSupport {

std::vector<unsigned char> referenceJpegTrip(const std::vector<unsigned char> &rgb, int width,
                                             int height)
{
    jpeg_compress_struct c;
    jpeg_error_mgr cerr;
    c.err = jpeg_std_error(&cerr);
    jpeg_create_compress(&c);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates buffer and fills in size during compression. The buffer outlives the
    // compressor, because the decoder reads from it, and it is freed with std::free at the end.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // jpeg_set_defaults resets every compression parameter, including the DCT method, so the
    // quality and float DCT settings must come after it. TRUE forces baseline quantisation tables.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    c.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // libjpeg takes rows through a non-const pointer, hence the const_cast. Compression only
        // reads the rows.
        JSAMPROW row = const_cast<unsigned char *>(&rgb[std::size_t(c.next_scanline) * width * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);

    jpeg_decompress_struct d;
    jpeg_error_mgr derr;
    d.err = jpeg_std_error(&derr);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, buffer, size);
    jpeg_read_header(&d, TRUE);
    // Output settings take effect only between jpeg_read_header and jpeg_start_decompress.
    d.out_color_space = JCS_RGB;
    d.dct_method = JDCT_FLOAT;
    d.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&d);
    std::vector<unsigned char> out(std::size_t(d.output_width) * d.output_height * 3);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = &out[std::size_t(d.output_scanline) * d.output_width * 3];
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::free(buffer);
    return out;
}

} // namespace TestSupport
