/*
 * Creates a uniquely named temporary folder and removes it with its contents on destruction. When
 * asked for memory and running as root, it mounts a tmpfs on the folder. Small helpers read and
 * write whole files and throw std::runtime_error when they cannot.
 */
#include "tests/common/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <sys/mount.h>
#include <unistd.h>

namespace TestSupport {

TempDir::TempDir(Disk disk)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, which is why the pattern is passed as writable data
    // and then kept as the path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
    if (disk == Disk::Memory && geteuid() == 0)
        m_mounted = mount("tmpfs", pattern.c_str(), "tmpfs", 0, "mode=0700") == 0;
}

TempDir::~TempDir()
{
    // MNT_DETACH unmounts even while files are still open, leaving the bare folder for remove_all.
    if (m_mounted)
        umount2(m_path.c_str(), MNT_DETACH);
    // Errors are collected here and ignored, so cleanup never throws from the destructor.
    std::error_code ignored;
    // A test may have made the folder read-only; give write access back first.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<unsigned char> readFileBytes(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + fileName);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readFileText(const std::string &fileName)
{
    const std::vector<unsigned char> bytes = readFileBytes(fileName);
    return {bytes.begin(), bytes.end()};
}

void writeFileBytes(const std::string &fileName, const std::vector<unsigned char> &bytes)
{
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    // The stream state is checked after the write, so both a failed open and a failed write throw.
    if (!out)
        throw std::runtime_error("cannot write " + fileName);
}

} // namespace TestSupport
