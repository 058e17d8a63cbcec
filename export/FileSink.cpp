/*
 * Forwards a picture to a Files::SafeFile that opens lazily: begin opens it at the expected size,
 * and write or commit first open one of size zero when begin was never called.
 */
#include "export/FileSink.h"

#include <utility>

namespace Export {

FileSink::FileSink(std::string path, std::string failureMessage,
                   const Files::WriteOptions &options)
    : m_path(std::move(path))
    , m_failureMessage(std::move(failureMessage))
    , m_options(options)
{
}

void FileSink::begin(std::uint64_t size)
{
    m_file.emplace(m_path, size, m_failureMessage, m_options);
}

void FileSink::write(const std::uint8_t *data, std::size_t size)
{
    if (!m_file)
        begin(0);
    m_file->write(data, size);
}

void FileSink::commit()
{
    if (!m_file)
        begin(0);
    m_file->commit();
}

} // namespace Export
