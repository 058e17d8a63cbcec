#pragma once

namespace Toolkit {

/// The busy cursor over the application while the object lives, so that a
/// long command shows it is working. Everything still runs on the one
/// user-interface thread.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace Toolkit
