#pragma once

#include "export/GreyImage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Export {

/// An SVG document rendered by librsvg over white paper into `side` x `side`
/// pixels (its view box fitted to them), as grey; nullopt when librsvg
/// cannot read or render it. librsvg is one of the readers of
/// Export::readModule.
/// @throws Base::UserError when the readers cannot be had
std::optional<GreyImage> readSvg(const std::vector<std::uint8_t> &svg, int side);

} // namespace Export
