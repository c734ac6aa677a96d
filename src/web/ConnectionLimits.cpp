/*
 * Counts connections in all and by address under one mutex. Each admit that says yes is to be
 * matched by one release with the same address text, or the counts stay raised.
 */
#include "ConnectionLimits.h"

bool ConnectionLimits::admit(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_ >= total_) return false;
    // Makes an entry of 0 for a new address; from refers to the count in the map itself.
    std::size_t& from = byAddress_[address];
    if (from >= perAddress_) {
        if (from == 0) byAddress_.erase(address);  // a cap of 0 keeps no empty entries
        return false;
    }
    ++from;
    ++open_;
    return true;
}

void ConnectionLimits::release(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = byAddress_.find(address);
    // The total stays as it is too, so it remains the sum of the entries.
    if (found == byAddress_.end()) return;
    --open_;
    if (--found->second == 0) byAddress_.erase(found);
}

std::size_t ConnectionLimits::open() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

std::size_t ConnectionLimits::openFrom(const std::string& address) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = byAddress_.find(address);
    return found == byAddress_.end() ? 0 : found->second;
}
