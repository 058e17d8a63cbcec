#pragma once

#include <functional>

#include <sys/types.h>

namespace TestSupport {

inline constexpr uid_t Nobody = 65534;
inline constexpr gid_t NoGroup = 65534;

/// Runs `body` in a child process as the user nobody (and group nogroup,
/// without other groups, umask 022): root ignores file modes, an ordinary
/// user does not. Needs root. Returns the child's exit status (what `body`
/// returned), or -1 when it could not become nobody or did not exit.
int runAsNobody(const std::function<int()> &body);

} // namespace TestSupport
