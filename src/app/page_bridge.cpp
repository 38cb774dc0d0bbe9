#include "app/page_bridge.hpp"

#include "app/navigation.hpp"
#include "app/page_message.hpp"

namespace korrin {

namespace {

constexpr std::string_view kInvokeScript = R"JS((() => {
  const webview = window.chrome && window.chrome.webview;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.korrin;
  if ((!webview && !handler) || window !== window.top) return;
  if (window.location.protocol + '//' + window.location.host !== '%ORIGIN%') return;
  const documentToken = crypto.randomUUID();
  const pending = new Map();
  let nextId = 1;
  const receive = (m) => {
    if (!m || m.document !== documentToken || !pending.has(m.id)) return;
    const settle = pending.get(m.id);
    if ('progress' in m) {
      if (typeof settle.onProgress === 'function') settle.onProgress(m.progress);
      return;
    }
    pending.delete(m.id);
    if (m.ok) settle.resolve(m.value);
    else settle.reject(String(m.error));
  };
  const send = webview ? (m) => webview.postMessage(m) : (m) => handler.postMessage(JSON.stringify(m));
  if (webview) webview.addEventListener('message', (event) => receive(event.data));
  else Object.defineProperty(window, '__korrin_receive', { value: receive, writable: false, configurable: false });
  const invoke = (command, args, onProgress) =>
    new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject, onProgress });
      send({ document: documentToken, id, command: String(command), args: args === undefined ? {} : args });
    });
  Object.defineProperty(window, '__korrin_invoke', { value: invoke, writable: false, configurable: false });
})();)JS";

constexpr std::string_view kOriginMark = "%ORIGIN%";

}  // namespace

std::string invoke_script(std::string_view origin) {
  std::string script(kInvokeScript);
  script.replace(script.find(kOriginMark), kOriginMark.size(), origin);
  return script;
}

PageBridge::PageBridge(std::string_view origin, CommandHandler handler, BridgeHooks hooks)
    : origin_(origin), hooks_(std::move(hooks)) {
  // Answers and progress share one mailbox, so a call's progress is never
  // posted after its answer.
  const auto deliver = [mailbox = mailbox_, wake = hooks_.wake](auto message) {
    {
      std::lock_guard lock(mailbox->mutex);
      if (mailbox->closed) return;
      mailbox->ready.push_back(std::move(message));
    }
    if (wake) wake();
  };
  queue_ = std::make_unique<CommandQueue>(
      std::move(handler), [deliver](PageAnswer a) { deliver(std::move(a)); },
      [deliver](PageProgress p) { deliver(std::move(p)); });
}

PageBridge::~PageBridge() { close(); }

void PageBridge::receive(std::string_view source_url, std::string_view message_json) {
  // Only the app's own page may call commands; anything else gets no answer.
  if (closed_ || !is_app_url(source_url, origin_)) return;
  std::optional<PageMessage> message = parse_page_message(message_json);
  if (!message) return;
  if (message->call.command.empty()) {
    const PageAnswer refused{message->call.id, false, "a page call needs a command name"};
    if (hooks_.post) hooks_.post(encode_page_answer(message->document, refused));
    return;
  }
  PageCall call = std::move(message->call);
  const std::uint64_t page_id = call.id;
  call.id = next_id_++;
  pending_[call.id] = Pending{std::move(message->document), page_id};
  queue_->post(std::move(call));
}

void PageBridge::settle() {
  std::deque<std::variant<PageAnswer, PageProgress>> ready;
  {
    std::lock_guard lock(mailbox_->mutex);
    ready.swap(mailbox_->ready);
  }
  // Posted to whatever document is loaded now; only the one that holds the
  // token takes it.
  for (auto& message : ready) {
    if (auto* progress = std::get_if<PageProgress>(&message)) {
      const auto it = pending_.find(progress->id);
      if (it == pending_.end() || !hooks_.post) continue;
      hooks_.post(encode_page_progress(it->second.document, it->second.page_id, progress->value));
      continue;
    }
    PageAnswer& answer = std::get<PageAnswer>(message);
    const auto it = pending_.find(answer.id);
    if (it == pending_.end()) continue;
    const Pending p = std::move(it->second);
    pending_.erase(it);
    answer.id = p.page_id;
    if (hooks_.post) hooks_.post(encode_page_answer(p.document, answer));
  }
}

void PageBridge::close() {
  if (closed_) return;
  closed_ = true;
  {
    std::lock_guard lock(mailbox_->mutex);
    mailbox_->closed = true;
    mailbox_->ready.clear();
  }
  // Nothing waiting starts; the running command ends at once, so the join
  // is short.
  queue_->stop();
  if (hooks_.cancel) hooks_.cancel();
  queue_.reset();
  pending_.clear();
}

}  // namespace korrin
