// A day of use in one process: many ping_once and scan_nearby_wifi calls
// through the command queue and the dispatcher, as the window's page makes
// them, against instant stand-ins. Prints calls per second and the resident
// memory after the first 1,000 calls and at the end.
//   korrin_soak [PINGS] [SCANS]   (KORRIN_STANDIN_SITE and PATH set)
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

#include "app/command_queue.hpp"
#include "system/clock.hpp"

namespace {

using namespace korrin;

long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Posts one call at a time and waits for its answer, like a page awaiting it.
class Bridge {
 public:
  Bridge() : queue_(dispatch, [this](PageAnswer a) {
      {
        const std::lock_guard lock(mutex_);
        answer_ = std::move(a);
        answered_ = true;
      }
      done_.notify_one();
    }) {}

  PageAnswer call(const std::string& command, const std::string& args) {
    std::unique_lock lock(mutex_);
    answered_ = false;
    lock.unlock();
    queue_.post(PageCall{++id_, command, json::parse(args), ""});
    lock.lock();
    done_.wait(lock, [this] { return answered_; });
    return answer_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  PageAnswer answer_;
  bool answered_ = false;
  std::uint64_t id_ = 0;
  CommandQueue queue_;  // last: its worker uses the members above
};

}  // namespace

int main(int argc, char** argv) {
  const long pings = argc > 1 ? std::atol(argv[1]) : 10'000;
  const long scans = argc > 2 ? std::atol(argv[2]) : 1'000;
  Bridge bridge;
  long calls = 0, failed = 0, after_first_1000 = 0;
  const auto one = [&](const std::string& command, const std::string& args) {
    if (!bridge.call(command, args).ok) ++failed;
    if (++calls == 1000) after_first_1000 = resident_kib();
  };
  const long start_kib = resident_kib();
  const auto start = MonotonicClock::now();
  // Interleaved as a worker would: a survey now and then between pings.
  const long every = scans > 0 ? pings / scans : pings + 1;
  long scans_done = 0;
  for (long i = 0; i < pings; ++i) {
    one("ping_once", "{\"target\":\"127.0.0.1\",\"sequence\":" + std::to_string(i + 1) + "}");
    if (scans_done < scans && (i + 1) % every == 0) {
      one("scan_nearby_wifi", "{}");
      ++scans_done;
    }
  }
  for (; scans_done < scans; ++scans_done) one("scan_nearby_wifi", "{}");
  const double seconds = std::chrono::duration<double>(MonotonicClock::now() - start).count();
  const long end_kib = resident_kib();
  std::printf("%ld calls (%ld ping_once, %ld scan_nearby_wifi), %ld failed, %.0f calls/s\n", calls, pings, scans,
              failed, calls / seconds);
  std::printf("resident memory: %ld KiB at start, %ld KiB after 1,000 calls, %ld KiB at the end: growth %ld KiB "
              "(goal at most 1024)\n",
              start_kib, after_first_1000, end_kib, end_kib - after_first_1000);
  return failed == 0 && end_kib - after_first_1000 <= 1024 ? 0 : 1;
}
