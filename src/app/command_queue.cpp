#include "app/command_queue.hpp"

namespace korrin {

PageAnswer answer_call(const CommandHandler& handler, const PageCall& call, const ProgressSink& progress) {
  const Answer answer = answer_command(handler, call.command, call.args, call.args_fault, progress);
  if (!answer) return PageAnswer{call.id, false, answer.error()};
  return PageAnswer{call.id, true, encode_answer(answer.value())};
}

CommandQueue::CommandQueue(CommandHandler handler, std::function<void(PageAnswer)> deliver,
                           std::function<void(PageProgress)> progress)
    : handler_(std::move(handler)),
      deliver_(std::move(deliver)),
      progress_(std::move(progress)),
      worker_([this] { serve(); }) {}

CommandQueue::~CommandQueue() {
  stop();
  worker_.join();
}

void CommandQueue::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
}

void CommandQueue::post(PageCall call) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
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
    ProgressSink sink;
    if (progress_) {
      sink = [this, id = call.id](const json& value) { progress_(PageProgress{id, encode_answer(value)}); };
    }
    deliver_(answer_call(handler_, call, sink));
  }
}

}  // namespace korrin
