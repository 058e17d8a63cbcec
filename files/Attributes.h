#pragma once

#include "files/FoundFile.h"

namespace Files {

/// Carries the access control list (system.posix_acl_access) and the user's
/// extended attributes (user.*) of the existing file `old` over to the file
/// open as `to`. Other attributes (security labels, trusted.*) stay with the
/// old file.
/// @return 0, or the errno of what could not be carried
int carryAttributes(const FoundFile &old, int to);

} // namespace Files
