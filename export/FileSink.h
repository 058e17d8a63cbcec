#pragma once

#include "export/PictureSink.h"
#include "files/SafeFile.h"

#include <optional>
#include <string>

namespace Export {

/// A picture written into a file through the careful writer (Files::SafeFile):
/// the file is opened at begin() and takes its name at commit(); a sink
/// dropped before then leaves the old file as it was.
class FileSink : public PictureSink
{
public:
    /// `failureMessage` is what a Base::FileError thrown for the file says.
    FileSink(std::string path, std::string failureMessage, const Files::WriteOptions &options = {});

    void begin(std::uint64_t size) override;
    /// @throws Base::FileError
    void write(const std::uint8_t *data, std::size_t size) override;
    /// @throws Base::FileError
    void commit();

private:
    std::string m_path;
    std::string m_failureMessage;
    Files::WriteOptions m_options;
    std::optional<Files::SafeFile> m_file;
};

} // namespace Export
