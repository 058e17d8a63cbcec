#pragma once

#include "cli/Options.h"

#include <string>

namespace Cli {

/// The output name of line `number` of a batch: the template with "{n}" the
/// line number, "{n:WIDTH}" the number zero-padded to WIDTH digits, and
/// "{text}" the line made safe as one file name (no "/", no control
/// characters, no leading dot, at most 100 bytes of whole characters).
std::string batchName(const std::string &pattern, long number, const std::string &line);

/// Makes one picture a non-empty line of the input (standard input or
/// --input; LF or CR LF, the line break not part of the text) on every core.
/// A line that fails is reported on standard error as "line N: reason" and
/// the others go on. A progress line goes to standard error when it is a
/// terminal.
/// @return the number of lines that failed
/// @throws Toolkit::UserError when the input cannot be read
long runBatch(const Options &options);

} // namespace Cli
