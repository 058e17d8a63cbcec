#pragma once

#include "base/UserError.h"

#include <string>

namespace Base {

/// A file that could not be read or written. what() is the caller's own
/// message ("Cannot create file out/a.png"), so that a program with fixed
/// texts shows just that; reason() says why, in the system's words
/// ("No space left on device") or, for a refusal of this program's own, in
/// a phrase ("a symbolic link in a shared folder that belongs to another
/// user").
class FileError : public UserError
{
public:
    /// `error` is the errno of the failed call; for a refusal of our own it is
    /// the errno the system gives for the like (EACCES for a refused link),
    /// and `refusal` is the reason to show.
    FileError(const std::string &message, std::string path, int error, std::string refusal = {});

    const std::string &path() const { return m_path; }
    int error() const { return m_error; }
    std::string reason() const;
    /// what(), a colon and the reason.
    std::string described() const;

private:
    std::string m_path;
    int m_error;
    std::string m_refusal;
};

} // namespace Base
