/*
 * Picks the save format for the desktop program's preview picture from the file name and writes
 * the picture to a FileSink. The sink is committed only after writePreview returns. Only formats
 * that have a writePreview function are accepted.
 */
#include "export/PictureFile.h"

#include "base/UserError.h"
#include "export/FileSink.h"
#include "export/PictureFormat.h"

namespace Export {

const PictureFormat *pictureFormatFor(std::string_view fileName)
{
    // The dot must be fourth from the end: "logo.bmp" yields "bmp", while "a.jpeg" gives nullptr.
    if (fileName.size() < 4 || fileName[fileName.size() - 4] != '.')
        return nullptr;
    const PictureFormat *format = formatNamed(fileName.substr(fileName.size() - 3));
    return format && format->writePreview ? format : nullptr;
}

void savePicture(const Symbol::RgbImage &image, const std::string &fileName)
{
    if (image.isNull())
        throw Base::UserError("There is no picture to save.");
    const PictureFormat *format = pictureFormatFor(fileName);
    if (!format)
        throw Base::UserError("Pictures can be saved only as .bmp or .jpg files.");
    // BMP is streamed into the file: the picture is never held twice.
    FileSink file(fileName, "Cannot create file " + fileName);
    format->writePreview(image, file);
    // This is not reached when writePreview throws.
    file.commit();
}

} // namespace Export
