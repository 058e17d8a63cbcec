#pragma once

#include <stdexcept>
#include <string>

namespace Base {

/// An error meant for the user: what() is the exact UTF-8 text to show.
class UserError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace Base
