#pragma once

#include "cli/Options.h"

#include <exception>
#include <optional>
#include <string>

namespace Cli {

/// Makes the picture of one text as the options ask and writes it to the
/// file `output` (replaced safely; a FIFO or a device written as it is) or,
/// when nullopt, to standard output; with --verify, reads it back first and
/// writes nothing when it does not read as the text.
/// @throws Files::FileError when the file cannot be written;
///         Toolkit::UserError with the reason; std::bad_alloc
void makePicture(const Options &options, const std::string &text,
                 const std::optional<std::string> &output);

/// What the maker says of a failure: its message and, for a file, the
/// system's reason ("Cannot create file a.png: Permission denied").
std::string failureText(const std::exception &error);

} // namespace Cli
