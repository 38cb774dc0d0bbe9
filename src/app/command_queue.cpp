#include "app/command_queue.hpp"

namespace korrin {

PageAnswer answer_call(const CommandHandler& handler, const PageCall& call) {
  json args;
  try {
    args = call.args_json.empty() ? json::object() : json::parse(call.args_json);
  } catch (const json::exception&) {
    return PageAnswer{call.id, false, "invalid args for command " + call.command + ": not JSON"};
  }
  if (args.is_null()) args = json::object();
  try {
    const Answer answer = handler(call.command, args);
    if (!answer) return PageAnswer{call.id, false, answer.error()};
    return PageAnswer{call.id, true, encode_answer(answer.value())};
  } catch (const std::exception& e) {
    return PageAnswer{call.id, false, std::string("command ") + call.command + " failed: " + e.what()};
  }
}

CommandQueue::CommandQueue(CommandHandler handler, std::function<void(PageAnswer)> deliver)
    : handler_(std::move(handler)), deliver_(std::move(deliver)), worker_([this] { serve(); }) {}

CommandQueue::~CommandQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void CommandQueue::post(PageCall call) {
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(call));
  }
  wake_.notify_one();
}

void CommandQueue::serve() {
  for (;;) {
    PageCall call;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      call = std::move(waiting_.front());
      waiting_.pop_front();
    }
    deliver_(answer_call(handler_, call));
  }
}

}  // namespace korrin
