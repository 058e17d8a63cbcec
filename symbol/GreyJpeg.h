#pragma once

#include "symbol/RgbImage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Symbol {

enum class Memo {
    WhenItPays, ///< only where few blocks are distinct
    Always,     ///< wherever exactness is guaranteed (tests, benchmarks)
};

/// The JPEG file encodeJpeg makes of a grey picture (R = G = B everywhere,
/// as every preview image is), byte for byte, made from memoised quantised
/// coefficients: the distinct 8 x 8 blocks are compressed by libjpeg itself
/// in one small batch picture, their coefficients read back, and the file is
/// written through libjpeg's coefficient interface, one block row at a time.
/// Both chroma planes of a grey picture are 128, so their coefficients are 0.
/// @return nullopt where that cannot be guaranteed (the picture is not grey,
///         or libjpeg's chroma of the batch is not all zero) or, with
///         Memo::WhenItPays, where most blocks are distinct; encodeJpeg must
///         run then
/// @throws Base::UserError when libjpeg fails; std::bad_alloc
std::optional<std::vector<std::uint8_t>> encodeGreyJpeg(const RgbImage &image,
                                                        Memo memo = Memo::WhenItPays);

} // namespace Symbol
