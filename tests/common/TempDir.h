#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

/// A fresh folder under the system's temporary folder, removed with its
/// contents when the object goes away. Tests write only there.
class TempDir
{
public:
    enum class Disk { System, Memory };

    /// With Disk::Memory, a tmpfs is mounted on the folder when the tests run
    /// as root, so that thousands of files come and go fast.
    explicit TempDir(Disk disk = Disk::System);
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::string file(const std::string &name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
    bool m_mounted = false;
};

std::vector<unsigned char> readFileBytes(const std::string &fileName);
std::string readFileText(const std::string &fileName);
void writeFileBytes(const std::string &fileName, const std::vector<unsigned char> &bytes);

} // namespace TestSupport
