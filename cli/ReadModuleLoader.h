#pragma once

#include "export/ReadModule.h"

#include <string>
#include <string_view>

namespace Cli {

/// The file of the readers' module for the program at `program` (its real,
/// absolute path): `<prefix>/lib/orvane-qr-make/orvane-qr-read.so` for a
/// program in `<prefix>/bin`, else the one beside the program (the build
/// folder). Never the working folder or a search path: the module is the
/// package's own file.
std::string readModulePath(std::string_view program);

/// The readers' table of the module at readModulePath of this program,
/// loaded on first use: an Export::ReadModuleSource for the maker.
/// @throws Base::UserError naming the file and asking to reinstall the
///         package when it is missing, cannot be loaded, or is not a reader
///         module of this maker
const OrvaneQrReaders &loadedReadModule();

} // namespace Cli
