#pragma once

// What the JPEG codecs of this folder share: libjpeg's error handling and the
// compression settings of the preview's trip.

#include "base/UserError.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

namespace Symbol {

// libjpeg's default error_exit ends the process. Ours formats the message and
// jumps back to the frame that called into the library; that frame holds only
// plain data, and its caller, holding the owners, throws.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] inline void onError(j_common_ptr cinfo)
{
    auto *manager = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings (a truncated stream, say) would go to standard error by default.
inline void onMessage(j_common_ptr) {}

inline void installErrorManager(ErrorManager &manager, j_common_ptr cinfo)
{
    cinfo->err = jpeg_std_error(&manager.pub);
    manager.pub.error_exit = onError;
    manager.pub.output_message = onMessage;
    manager.message[0] = '\0';
}

inline Base::UserError jpegError(const ErrorManager &manager)
{
    return Base::UserError(std::string("JPEG error: ") + manager.message);
}

/// A compressor with our error manager, its output in memory, destroyed with
/// the object. jpeg_create_compress and every later call run in a frame
/// whose jump is set (see createCompress); the struct starts zeroed, so it
/// is destroyed rightly whether creation was reached, failed or done.
struct Compression
{
    Compression() { installErrorManager(manager, reinterpret_cast<j_common_ptr>(&cinfo)); }
    ~Compression()
    {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
    Compression(const Compression &) = delete;
    Compression &operator=(const Compression &) = delete;

    ErrorManager manager;
    jpeg_compress_struct cinfo{};
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
};

/// A decompressor with our error manager, destroyed with the object, made as
/// Compression is (see createDecompress).
struct Decompression
{
    Decompression() { installErrorManager(manager, reinterpret_cast<j_common_ptr>(&cinfo)); }
    ~Decompression() { jpeg_destroy_decompress(&cinfo); }
    Decompression(const Decompression &) = delete;
    Decompression &operator=(const Decompression &) = delete;

    ErrorManager manager;
    jpeg_decompress_struct cinfo{};
};

/// Creates the compressor, writing into its buffer. Only in a frame whose
/// jump is set: creation allocates, and a failure jumps.
inline void createCompress(Compression &c)
{
    jpeg_create_compress(&c.cinfo);
    jpeg_mem_dest(&c.cinfo, &c.buffer, &c.size);
}

/// Creates the decompressor, reading `size` bytes at `data`. Only in a frame
/// whose jump is set.
inline void createDecompress(Decompression &d, const std::uint8_t *data, std::size_t size)
{
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
}

/// The trip's compression settings for a picture of 24-bit RGB pixels:
/// baseline colour JFIF, quality 90 with baseline quantisation tables, the
/// floating-point DCT, the library's defaults otherwise (2x2 chroma
/// subsampling, standard Huffman tables, density unit 0 with densities 1).
inline void setTripSettings(jpeg_compress_struct &cinfo, int width, int height)
{
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
}

} // namespace Symbol
