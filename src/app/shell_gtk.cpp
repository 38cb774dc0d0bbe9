// Linux shell: GTK 3 + WebKitGTK 4.1. Needs a display (X11 or Wayland);
// without one, open() throws and the program exits 101.
//
// Transport: a user script installs window.__korrin_invoke before the page's
// script runs; it posts {command, args} to a script message handler with
// reply, whose promise we settle from the command queue's answers, back on
// the UI thread through the GLib main loop.
#include "app/shell_gtk.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>

#include <string>

#include "app/navigation.hpp"
#include "app/page_message.hpp"
#include "system/json_depth.hpp"

namespace korrin {

namespace {

constexpr const char* kInvokeScript = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.korrin;
  if (!handler) return;
  const invoke = (command, args) =>
    handler
      .postMessage(JSON.stringify({ command: String(command), args: args === undefined ? {} : args }))
      .then(
        (text) => JSON.parse(text),
        (e) => { throw e instanceof Error ? e.message : String(e); });
  Object.defineProperty(window, '__korrin_invoke', { value: invoke, writable: false, configurable: false });
})();)JS";

struct Delivery {
  std::weak_ptr<GtkShell*> shell;
  PageAnswer answer;
};

}  // namespace

GtkShell::GtkShell() = default;

GtkShell::~GtkShell() {
  // The worker may still be finishing a call; stop it before the replies go.
  queue_.reset();
  alive_.reset();
  for (auto& [id, p] : pending_) {
    webkit_script_message_reply_return_error_message(p.reply, "the window was closed");
    webkit_script_message_reply_unref(p.reply);
    g_object_unref(p.js);
  }
  if (window_ != nullptr) gtk_widget_destroy(window_);
}

void GtkShell::open(const AppContext& context) {
  context_ = &context;
  if (!gtk_init_check(nullptr, nullptr)) throw ShellError("cannot open a display for the window");

  queue_ = std::make_unique<CommandQueue>(handler_, [this](PageAnswer answer) {
    // Settled on the UI thread; the idle source owns the delivery.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* d = static_cast<Delivery*>(data);
          if (const auto shell = d->shell.lock()) (*shell)->settle(d->answer);
          return G_SOURCE_REMOVE;
        },
        new Delivery{alive_, std::move(answer)}, [](gpointer data) { delete static_cast<Delivery*>(data); });
  });

  WebKitWebContext* web_context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(web_context, kGtkScheme, on_scheme_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kGtkScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kGtkScheme);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "korrin", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::korrin", G_CALLBACK(on_message), this);
  const std::string allowed = std::string(kGtkOrigin) + "/*";
  const char* allow_list[] = {allowed.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(kInvokeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                       content, nullptr));
  g_object_unref(content);
  g_object_unref(web_context);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_javascript(settings, TRUE);
#ifdef NDEBUG
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#else
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);

  const WindowConfig& w = context.window;
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  const std::string title(w.title);
  gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), w.width, w.height);
  gtk_window_set_resizable(GTK_WINDOW(window_), w.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window_), w.decorated);
  gtk_window_set_position(GTK_WINDOW(window_), w.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     auto* shell = static_cast<GtkShell*>(self);
                     shell->window_ = nullptr;
                     shell->view_ = nullptr;
                     if (gtk_main_level() > 0) gtk_main_quit();
                   }),
                   this);

  const std::string page = std::string(kGtkOrigin) + std::string(w.page);
  webkit_web_view_load_uri(view_, page.c_str());
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
}

void GtkShell::run_loop() {
  if (window_ != nullptr) gtk_main();
}

void GtkShell::run(const AppContext& context) {
  open(context);
  run_loop();
}

void GtkShell::on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  ServedAsset asset;
  try {
    asset = serve_asset(shell->context_->assets, webkit_uri_scheme_request_get_path(request));
  } catch (const std::exception& e) {
    // A damaged asset fails its request instead of unwinding through WebKit.
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, e.what());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  GBytes* bytes = g_bytes_new(asset.body.data(), asset.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(asset.body.size()));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, asset.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  const std::string csp(kContentSecurityPolicy);
  soup_message_headers_append(headers, "Content-Security-Policy", csp.c_str());
  soup_message_headers_append(headers, "Content-Type", asset.content_type.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

gboolean GtkShell::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                              gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  // Only the app's own page may call commands.
  const char* uri = shell->view_ != nullptr ? webkit_web_view_get_uri(shell->view_) : nullptr;
  if (uri == nullptr || !is_app_url(uri, kGtkOrigin)) {
    webkit_script_message_reply_return_error_message(reply, "commands are only served to the app's own page");
    return TRUE;
  }
  PageCall call;
  call.id = shell->next_id_++;
  if (jsc_value_is_string(value)) {
    char* text = jsc_value_to_string(value);
    try {
      const json message = parse_json_bounded<json>(text, kJsonDepthLimit + 1);
      call.command = message.at("command").get<std::string>();
      call.args_json = message.contains("args") ? message["args"].dump() : "{}";
    } catch (const json::exception&) {
      call.command.clear();
    } catch (const JsonTooDeep&) {
      // Still answered, with the refusal, when the command can be read.
      const json head = page_message_head(text);
      const auto command = head.find("command");
      if (command != head.end() && command->is_string()) {
        call.command = command->get<std::string>();
        call.args_too_deep = true;
      }
    }
    g_free(text);
  }
  if (call.command.empty()) {
    webkit_script_message_reply_return_error_message(reply, "a page call needs a command name");
    return TRUE;
  }
  shell->pending_[call.id] = Pending{webkit_script_message_reply_ref(reply),
                                     JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)))};
  shell->queue_->post(std::move(call));
  return TRUE;
}

void GtkShell::settle(const PageAnswer& answer) {
  const auto it = pending_.find(answer.id);
  if (it == pending_.end()) return;
  Pending p = it->second;
  pending_.erase(it);
  if (answer.ok) {
    JSCValue* text = jsc_value_new_string(p.js, answer.text.c_str());
    webkit_script_message_reply_return_value(p.reply, text);
    g_object_unref(text);
  } else {
    webkit_script_message_reply_return_error_message(p.reply, answer.text.c_str());
  }
  webkit_script_message_reply_unref(p.reply);
  g_object_unref(p.js);
}

gboolean GtkShell::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;  // responses: the default
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const auto verdict = decide_navigation(uri != nullptr ? uri : "", kGtkOrigin);
  if (verdict == NavigationDecision::allow && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Windows settings pages have no handler here: refused without a word.
  if (verdict == NavigationDecision::open_externally && shell->links_open_externally_ &&
      std::string_view(uri) != kLocationSettingsUrl) {
    gtk_show_uri_on_window(GTK_WINDOW(shell->window_), uri, GDK_CURRENT_TIME, nullptr);
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

std::unique_ptr<Shell> make_shell() { return std::make_unique<GtkShell>(); }

}  // namespace korrin
