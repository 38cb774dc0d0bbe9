#pragma once
// Names that threads announce and wait for, so a test can show which calls
// were open at the same time. A wait gives up after a generous bound and says
// so, so that work done one call after another fails the test instead of
// hanging it.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace korrin::testing {

class Arrivals {
 public:
  void arrive(const std::string& name) {
    {
      const std::lock_guard lock(mutex_);
      seen_.push_back(name);
    }
    changed_.notify_all();
  }

  // True when every name arrived before the bound.
  bool wait_for(const std::vector<std::string>& names, std::chrono::seconds bound = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] {
      return std::all_of(names.begin(), names.end(),
                         [&](const std::string& n) { return std::find(seen_.begin(), seen_.end(), n) != seen_.end(); });
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> seen_;
};

}  // namespace korrin::testing
