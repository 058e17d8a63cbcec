/*
 * Keeps the function that supplies the readers' table, set once at start-up, and turns a missing
 * source or a reader's -1 into exceptions.
 */
#include "export/ReadModule.h"

#include "base/UserError.h"

#include <new>

namespace Export {

namespace {

constinit ReadModuleSource g_source = nullptr;

} // namespace

void useReadModule(ReadModuleSource source)
{
    g_source = source;
}

const OrvaneQrReaders &readModule()
{
    if (!g_source)
        throw Base::UserError("This program cannot read pictures back.");
    return g_source();
}

bool readDone(int result)
{
    if (result < 0)
        throw std::bad_alloc();
    return result > 0;
}

} // namespace Export
