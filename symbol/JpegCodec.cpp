#include "symbol/JpegCodec.h"

#include "toolkit/UserError.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <jpeglib.h>

namespace Symbol {

namespace {

// libjpeg's default error_exit ends the process. Ours formats the message and
// jumps back to the frame that called into the library; that frame holds only
// plain data, and its caller, holding the owners, throws.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo)
{
    auto *manager = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings (a truncated stream, say) would go to standard error by default.
void onMessage(j_common_ptr) {}

void installErrorManager(ErrorManager &manager, j_common_ptr cinfo)
{
    cinfo->err = jpeg_std_error(&manager.pub);
    manager.pub.error_exit = onError;
    manager.pub.output_message = onMessage;
    manager.message[0] = '\0';
}

Toolkit::UserError jpegError(const ErrorManager &manager)
{
    return Toolkit::UserError(std::string("JPEG error: ") + manager.message);
}

bool compress(jpeg_compress_struct &cinfo, ErrorManager &manager, const PixelRows &rows,
              std::uint8_t *scratch, unsigned char **out, unsigned long *outSize)
{
    if (setjmp(manager.jump))
        return false;
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(rows.width);
    cinfo.image_height = static_cast<JDIMENSION>(rows.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&cinfo, TRUE);
    const std::uint8_t *source = rows.first;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row;
        if (rows.order == PixelRows::Order::Rgb) {
            row = const_cast<JSAMPROW>(source);
        } else {
            for (int x = 0; x < rows.width; ++x) {
                scratch[3 * x] = source[3 * x + 2];
                scratch[3 * x + 1] = source[3 * x + 1];
                scratch[3 * x + 2] = source[3 * x];
            }
            row = scratch;
        }
        jpeg_write_scanlines(&cinfo, &row, 1);
        source += rows.stride;
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

bool decompress(jpeg_decompress_struct &cinfo, ErrorManager &manager, const std::uint8_t *data,
                std::size_t size, RgbImage &image)
{
    if (setjmp(manager.jump))
        return false;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&cinfo);
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    image.pixels.resize(image.rowBytes() * std::size_t(image.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.pixels.data() + cinfo.output_scanline * image.rowBytes();
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

std::vector<std::uint8_t> encodeJpeg(const PixelRows &rows)
{
    ErrorManager manager;
    jpeg_compress_struct cinfo;
    installErrorManager(manager, reinterpret_cast<j_common_ptr>(&cinfo));
    jpeg_create_compress(&cinfo);
    std::unique_ptr<jpeg_compress_struct, decltype(&jpeg_destroy_compress)> owner(
        &cinfo, &jpeg_destroy_compress);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> scratch(rows.order == PixelRows::Order::Bgr
                                          ? std::size_t(rows.width) * 3 : 0);
    const bool ok = compress(cinfo, manager, rows, scratch.data(), &buffer, &size);
    std::unique_ptr<unsigned char, decltype(&std::free)> bufferOwner(buffer, &std::free);
    if (!ok)
        throw jpegError(manager);
    return {buffer, buffer + size};
}

RgbImage decodeJpeg(const std::uint8_t *data, std::size_t size)
{
    ErrorManager manager;
    jpeg_decompress_struct cinfo;
    installErrorManager(manager, reinterpret_cast<j_common_ptr>(&cinfo));
    jpeg_create_decompress(&cinfo);
    std::unique_ptr<jpeg_decompress_struct, decltype(&jpeg_destroy_decompress)> owner(
        &cinfo, &jpeg_destroy_decompress);
    RgbImage image;
    if (!decompress(cinfo, manager, data, size, image))
        throw jpegError(manager);
    return image;
}

} // namespace Symbol
