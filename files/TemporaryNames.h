#pragma once

#include <string>

namespace Files {

/// Named temporary files that SIGINT or SIGTERM must not leave behind: the
/// first registration installs handlers (where the signal's action is still
/// the default) that remove every registered file and then end the process
/// as the signal would have.
void registerTemporaryName(const std::string &path);
void forgetTemporaryName(const std::string &path);

} // namespace Files
