#pragma once
// The page's way to the commands, the same for both shells. The invoke
// script posts {document, id, command, args}; answers go back as
// {document, id, ok, value} or {document, id, ok: false, error}, a running
// call's progress as {document, id, progress} (page_message). The bridge
// gives each call its own id, keeps the pending table, runs the calls on the
// command queue and hands answers and progress to the shell on its UI
// thread. A shell only supplies the platform's hooks.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "app/command_queue.hpp"

namespace korrin {

// The script a shell installs before the page's own: on the top document
// of `origin` it defines window.__korrin_invoke. It posts through
// window.chrome.webview (WebView2) or the "korrin" script message handler
// (WebKitGTK); answers come back as a web message, or on WebKitGTK through
// window.__korrin_receive. Each document draws its own token, so an answer
// meant for the document before a reload settles nothing.
// window.__korrin_invoke(command, args, onProgress) answers a promise;
// onProgress, when given, is called with each progress value of the call
// while it is pending.
std::string invoke_script(std::string_view origin);

struct BridgeHooks {
  // UI thread: hands one answer or progress message (JSON text) to the
  // loaded document.
  std::function<void(const std::string& message)> post;
  // Worker thread: answers or progress are ready; the shell calls settle()
  // on its UI thread soon after.
  std::function<void()> wake;
  // Any thread: ends the running command at once. Used by close().
  std::function<void()> cancel;
};

class PageBridge {
 public:
  PageBridge(std::string_view origin, CommandHandler handler, BridgeHooks hooks);
  ~PageBridge();  // close()
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  // UI thread: a message the page posted, with the address of the document
  // that sent it. Only the app's own origin is served; a message that cannot
  // be answered (no document token or id) gets no answer, a call without a
  // command name is refused at once.
  void receive(std::string_view source_url, std::string_view message_json);

  // UI thread: posts every answer and progress value that is ready, in the
  // order the worker gave them. Progress of a call no longer pending (answered,
  // or the bridge closed) goes nowhere.
  void settle();

  // The window is gone: cancels the running command, drops the waiting ones
  // and waits for the worker. Later answers and calls go nowhere.
  void close();

  // Calls posted and not yet settled.
  std::size_t pending() const { return pending_.size(); }

 private:
  struct Pending {
    std::string document;
    std::uint64_t page_id;
  };
  struct Mailbox {
    std::mutex mutex;
    std::deque<std::variant<PageAnswer, PageProgress>> ready;
    bool closed = false;
  };

  std::string origin_;
  BridgeHooks hooks_;
  std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
  std::map<std::uint64_t, Pending> pending_;  // UI thread only
  std::uint64_t next_id_ = 1;
  bool closed_ = false;
  std::unique_ptr<CommandQueue> queue_;  // last: its worker uses the rest
};

}  // namespace korrin
