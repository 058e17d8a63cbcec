#include "toolkit/StrToInt.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    try {
        const std::int32_t value = Toolkit::strToInt(text);
        // A parsed decimal number prints back as itself, less blanks, sign and zeros.
        const std::string printed = std::to_string(value);
        if (text.find_first_of("$xX") == std::string::npos
            && Toolkit::strToInt(printed) != value)
            std::abort();
    } catch (const Toolkit::UserError &error) {
        // what() is a C string: compare what comes before any NUL of the text.
        const std::string expected = "'" + text + "' is not a valid integer value";
        if (std::string(error.what()) != expected.substr(0, expected.find('\0')))
            std::abort();
    }
    return 0;
}
