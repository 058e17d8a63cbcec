#pragma once

#include "cli/Options.h"

#include <string>

namespace Cli {

/// Makes the picture of one text as the options ask and writes it to
/// `output` (a file, replaced safely, or "-" for standard output); with
/// --verify, reads it back first and writes nothing when it does not read
/// as the text.
/// @throws Toolkit::UserError with the reason; std::bad_alloc
void makePicture(const Options &options, const std::string &text, const std::string &output);

} // namespace Cli
