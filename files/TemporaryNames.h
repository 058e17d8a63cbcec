#pragma once

#include <string>

namespace Files {

/// A name for a temporary file of this process: ".oq", the process id, a
/// tag of this machine and process namespace, and a random part
/// (".oq4711.1f2e3d4c.k3x9q0"); short, so that a target name of up to 255
/// bytes still works.
std::string temporaryName();

/// Removes the temporary files in `folder` that processes of this user on
/// this machine left behind when they were killed (their process is gone);
/// each folder is looked at once in the life of the process. A folder that
/// cannot be read is left alone.
void removeLeftTemporaries(int folder);

/// Makes SIGINT, SIGTERM and SIGHUP, where their action is still the
/// default, remove every registered temporary file and then end the process
/// as the signal would have. Idempotent; a program with threads calls it
/// before it starts them, since signal actions belong to the whole process.
void installSignalCleanup();

/// Registers the temporary file `name` in the folder `folder` (a descriptor
/// that stays open until the name is forgotten) for removal by a signal;
/// installs the handlers on first use.
void registerTemporaryName(int folder, const std::string &name);
void forgetTemporaryName(int folder, const std::string &name);

} // namespace Files
