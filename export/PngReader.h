#pragma once

#include "export/GreyImage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Export {

/// A PNG file as a viewer shows it over white paper (transparency composed in
/// sRGB), read row by row with libpng and taken as `side` x `side` pixels,
/// each the file's pixel under its centre; nullopt when libpng cannot read
/// it (or it is interlaced, which no picture of ours is). `width` and
/// `height`, when given, get the file's own. libpng is one of the readers of
/// Export::readModule.
/// @throws Base::UserError when the readers cannot be had
std::optional<GreyImage> readPng(const std::vector<std::uint8_t> &png, int side,
                                 int *width = nullptr, int *height = nullptr);

} // namespace Export
