#include "toolkit/ProfileText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string content(reinterpret_cast<const char *>(data), size);
    if (auto value = Toolkit::readProfileString(content, "Form", "Label1")) {
        if (value->size() > Toolkit::MaxProfileValueBytes)
            std::abort();
    }
    // Whatever the file held, a written key reads back.
    const std::string written =
        Toolkit::writeProfileStrings(content, "Form", {{"Label1", "Scale:"}, {"Caption", "T"}});
    if (Toolkit::readProfileString(written, "form", "label1") != "Scale:"
        || Toolkit::readProfileString(written, "FORM", "caption") != "T")
        std::abort();
    return 0;
}
