#pragma once

#include <string>

namespace Cli {

/// The bash completion of the maker, made from its option table and the
/// picture formats: every option's names, the choices of --format and
/// --level, and for -o folders and the files a format's extension names.
/// It changes no shell option.
std::string completionScript();

} // namespace Cli
