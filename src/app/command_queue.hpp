#pragma once
// Page calls served one at a time, in arrival order, on one worker thread,
// so the window keeps painting while a long command runs. Each answer is
// handed to `deliver`, which the shell uses to settle the promise on its
// UI thread.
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
  std::string args_json;   // one JSON object as text
  bool args_too_deep = false;  // the message's arguments nested past the bound: refused
};

struct PageAnswer {
  std::uint64_t id = 0;
  bool ok = false;
  std::string text;  // the answer's JSON when ok, else the failure text
};

using CommandHandler = std::function<Answer(std::string_view command, const json& args)>;

// Decodes the argument text and runs the handler: never throws.
PageAnswer answer_call(const CommandHandler& handler, const PageCall& call);

class CommandQueue {
 public:
  CommandQueue(CommandHandler handler, std::function<void(PageAnswer)> deliver);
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
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<PageCall> waiting_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace korrin
