#ifndef UXA_CONNECTION_LIMITS_H
#define UXA_CONNECTION_LIMITS_H

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

// The connections a server holds at once, in all and from each client address, kept
// under two caps. Safe to use from any number of threads.
class ConnectionLimits {
  public:
    ConnectionLimits(std::size_t total, std::size_t perAddress)
        : total_(total), perAddress_(perAddress) {}

    // Counts one more connection from address and says yes, or counts nothing and says
    // no when either cap is reached. address is any text that names the client alike
    // each time (its address's bytes or its printed form).
    bool admit(const std::string& address);
    // Forgets one connection admitted from address; nothing when none is counted.
    void release(const std::string& address);

    std::size_t open() const;
    std::size_t openFrom(const std::string& address) const;

  private:
    const std::size_t total_;
    const std::size_t perAddress_;
    mutable std::mutex mutex_;
    std::size_t open_ = 0;
    std::map<std::string, std::size_t> byAddress_;  // only addresses with a connection
};

#endif
