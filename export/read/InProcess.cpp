#include "export/ReadModule.h"

// A program that links the readers in-process (the tests, the fuzz targets)
// reads back with them from the start, without a module to load.

namespace {

const OrvaneQrReaders &inProcess()
{
    return *orvane_qr_read_table();
}

[[maybe_unused]] const bool g_inProcess = (Export::useReadModule(inProcess), true);

} // namespace
