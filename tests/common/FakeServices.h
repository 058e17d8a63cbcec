#pragma once

// What window tests pass for the platform: the null services, which note
// what they were asked.
#include "toolkit/NullServices.h"

#include <QString>

#include <ostream>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
