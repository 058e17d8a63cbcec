#include "base/FileError.h"

#include <system_error>
#include <utility>

namespace Base {

FileError::FileError(const std::string &message, std::string path, int error, std::string refusal)
    : UserError(message)
    , m_path(std::move(path))
    , m_error(error)
    , m_refusal(std::move(refusal))
{
}

std::string FileError::reason() const
{
    if (!m_refusal.empty())
        return m_refusal;
    // The category's message is strerror's text, without its shared buffer.
    return std::generic_category().message(m_error);
}

std::string FileError::described() const
{
    return std::string(what()) + ": " + reason();
}

} // namespace Base
