#pragma once

#include "cli/BatchName.h"
#include "cli/Options.h"

namespace Cli {

/// Makes one picture a non-empty line of the input (standard input or
/// --input, read once, so a pipe or a FIFO works; LF or CR LF, the line break
/// not part of the text) on every core, each into the file the -o template
/// names for it (always a file: a line "-" is no standard output).
///
/// A line that fails is reported on standard error as "line N: reason" and
/// the others go on; so is a line whose file an earlier line of the batch
/// wrote ("line N: NAME was already written by line M"). A full disk or a
/// read-only file system stops the batch: no more lines are taken, the
/// pictures in progress are finished, and a last line says how many
/// pictures were made and which line was the first not made. A progress
/// line goes to standard error when it is a terminal.
/// @return the number of lines that failed (more than 0 when it stopped)
/// @throws Base::FileError when the input cannot be opened or read
long runBatch(const Options &options);

} // namespace Cli
