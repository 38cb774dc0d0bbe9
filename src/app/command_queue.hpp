#pragma once
// Page calls served one at a time, in arrival order, on one worker thread,
// so the window keeps painting while a long command runs. Each answer is
// handed to `deliver`, which the shell uses to settle the promise on its
// UI thread; a running call's progress values go to `progress` before it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "app/dispatcher.hpp"

namespace korrin {

struct PageCall {
  std::uint64_t id = 0;    // the shell's handle for the pending promise
  std::string command;
  json args = json::object();  // read once, with the message
  std::string args_fault;      // why the arguments could not be read; empty when they could
};

struct PageAnswer {
  std::uint64_t id = 0;
  bool ok = false;
  std::string text;  // the answer's JSON when ok, else the failure text
};

// One progress value of a running call.
struct PageProgress {
  std::uint64_t id = 0;
  std::string value;  // its JSON
};

// The call through answer_command, its answer encoded: never throws.
PageAnswer answer_call(const CommandHandler& handler, const PageCall& call, const ProgressSink& progress = {});

class CommandQueue {
 public:
  CommandQueue(CommandHandler handler, std::function<void(PageAnswer)> deliver,
               std::function<void(PageProgress)> progress = {});
  ~CommandQueue();  // stop(), then waits for the running call to finish
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;

  void post(PageCall call);
  // Drops the waiting calls and takes no more; does not wait.
  void stop();

 private:
  void serve();

  CommandHandler handler_;
  std::function<void(PageAnswer)> deliver_;
  std::function<void(PageProgress)> progress_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<PageCall> waiting_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace korrin
