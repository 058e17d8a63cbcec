#include "cli/BatchClaims.h"

namespace Cli {

void BatchClaims::add(const std::string &name, long number)
{
    const std::lock_guard lock(m_mutex);
    Claim &claim = m_claims[name];
    if (claim.writer != 0)
        return; // acquire will say who wrote it
    if (claim.owner == 0)
        claim.owner = number;
    else
        claim.later.push_back(number);
}

long BatchClaims::acquire(const std::string &name, long number)
{
    std::unique_lock lock(m_mutex);
    // Elements of an unordered_map stay where they are when it grows.
    const Claim &claim = m_claims.at(name);
    // The owner is always an earlier line, taken from the queue before this
    // one, so the wait ends.
    m_changed.wait(lock, [&] { return claim.writer != 0 || claim.owner == number; });
    return claim.writer;
}

void BatchClaims::release(const std::string &name, long number, bool written)
{
    {
        const std::lock_guard lock(m_mutex);
        Claim &claim = m_claims.at(name);
        if (claim.owner != number)
            return;
        if (written) {
            claim.writer = number;
            claim.later = {};
        } else if (!claim.later.empty()) {
            claim.owner = claim.later.front();
            claim.later.erase(claim.later.begin());
        } else {
            claim.owner = 0;
        }
    }
    m_changed.notify_all();
}

} // namespace Cli
