// Linux shell: GTK 3 + WebKitGTK 4.1. Needs a display (X11 or Wayland);
// without one, open() throws and the program exits 101.
//
// Transport: the page bridge's script, installed as a user script before the
// page's own runs, posts text to the "korrin" script message handler; the
// answers go back by evaluating window.__korrin_receive(answer) in the page.
#include "app/shell_gtk.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>

#include <string>

#include "app/navigation.hpp"

namespace korrin {

bool reloads_or_navigates(guint keyval, GdkModifierType state) {
  const bool control = (state & GDK_CONTROL_MASK) != 0;
  const bool alt = (state & GDK_MOD1_MASK) != 0;
  switch (keyval) {
    case GDK_KEY_F5:
    case GDK_KEY_Reload:
    case GDK_KEY_Refresh:
    case GDK_KEY_Back:
    case GDK_KEY_Forward:
      return true;
    case GDK_KEY_r:
    case GDK_KEY_R:
      return control;
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Right:
      return alt && !control;
    default:
      return false;
  }
}

std::optional<ZoomStep> zoom_key(guint keyval, GdkModifierType state) {
  if ((state & GDK_CONTROL_MASK) == 0 || (state & GDK_MOD1_MASK) != 0) return std::nullopt;
  switch (keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_semicolon:
    case GDK_KEY_KP_Add:
      return ZoomStep::in;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      return ZoomStep::out;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      return ZoomStep::reset;
    default:
      return std::nullopt;
  }
}

namespace {

void zoom(WebKitWebView* view, ZoomStep step) {
  webkit_web_view_set_zoom_level(view, next_zoom(webkit_web_view_get_zoom_level(view), step));
}

gboolean on_key(GtkWidget* widget, GdkEventKey* key, gpointer) {
  const auto state = static_cast<GdkModifierType>(key->state);
  if (reloads_or_navigates(key->keyval, state)) return TRUE;
  if (const auto step = zoom_key(key->keyval, state)) {
    zoom(WEBKIT_WEB_VIEW(widget), *step);
    return TRUE;
  }
  return FALSE;
}

// Ctrl + wheel zooms; the wheel alone scrolls the page as ever.
gboolean on_scroll(GtkWidget* widget, GdkEventScroll* scroll, gpointer) {
  if ((scroll->state & GDK_CONTROL_MASK) == 0) return FALSE;
  double dx = 0, dy = 0;
  if (scroll->direction == GDK_SCROLL_UP) {
    dy = -1;
  } else if (scroll->direction == GDK_SCROLL_DOWN) {
    dy = 1;
  } else if (scroll->direction == GDK_SCROLL_SMOOTH) {
    gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(scroll), &dx, &dy);
  }
  if (dy != 0) zoom(WEBKIT_WEB_VIEW(widget), dy < 0 ? ZoomStep::in : ZoomStep::out);
  return TRUE;
}

}  // namespace

void drop_navigation_items(WebKitContextMenu* menu) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* at = items; at != nullptr; at = at->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(at->data);
    switch (webkit_context_menu_item_get_stock_action(item)) {
      case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
      case WEBKIT_CONTEXT_MENU_ACTION_STOP:
      case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
      case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
        webkit_context_menu_remove(menu, item);
        break;
      default:
        break;
    }
  }
  g_list_free(items);
}

GtkShell::GtkShell() = default;

GtkShell::~GtkShell() {
  // The worker may still be finishing a call; stop it before the view goes.
  bridge_.reset();
  alive_.reset();
  if (window_ != nullptr) gtk_widget_destroy(window_);
}

void GtkShell::open(const AppContext& context) {
  context_ = &context;
  if (!gtk_init_check(nullptr, nullptr)) throw ShellError("cannot open a display for the window");

  BridgeHooks hooks;
  hooks.post = [this](const std::string& message) { post_to_page(message); };
  hooks.wake = [alive = std::weak_ptr<GtkShell*>(alive_)] {
    // Settled on the UI thread; the idle source owns its handle.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          if (const auto shell = static_cast<std::weak_ptr<GtkShell*>*>(data)->lock()) (*shell)->bridge_->settle();
          return G_SOURCE_REMOVE;
        },
        new std::weak_ptr<GtkShell*>(alive), [](gpointer data) { delete static_cast<std::weak_ptr<GtkShell*>*>(data); });
  };
  hooks.cancel = cancel_;
  bridge_ = std::make_unique<PageBridge>(kGtkOrigin, handler_, std::move(hooks));

  WebKitWebContext* web_context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(web_context, kGtkScheme, on_scheme_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kGtkScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kGtkScheme);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(content, "korrin");
  g_signal_connect(content, "script-message-received::korrin", G_CALLBACK(on_message), this);
  const std::string allowed = std::string(kGtkOrigin) + "/*";
  const char* allow_list[] = {allowed.c_str(), nullptr};
  const std::string invoke = invoke_script(kGtkOrigin);
  WebKitUserScript* script =
      webkit_user_script_new(invoke.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                       content, nullptr));
  g_object_unref(content);
  g_object_unref(web_context);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_javascript(settings, TRUE);
  // The page is a light document (no 3D, video or canvas). Compositing it
  // costs a GL context, which on software GL (virtual machines, remote
  // sessions, Xvfb) delays the first paint by a fifth; painting it directly
  // does not.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
#ifdef NDEBUG
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#else
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "key-press-event", G_CALLBACK(on_key), nullptr);
  g_signal_connect(view_, "scroll-event", G_CALLBACK(on_scroll), nullptr);
  g_signal_connect(view_, "context-menu",
                   G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                  gpointer) -> gboolean {
                     drop_navigation_items(menu);
                     return FALSE;  // the rest is shown
                   }),
                   nullptr);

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
                     // Nothing is posted to a page that is gone.
                     if (shell->bridge_) shell->bridge_->close();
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

void GtkShell::on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  const char* uri = shell->view_ != nullptr ? webkit_web_view_get_uri(shell->view_) : nullptr;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (uri == nullptr || !jsc_value_is_string(value)) return;
  char* text = jsc_value_to_string(value);
  shell->bridge_->receive(uri, text);
  g_free(text);
}

void GtkShell::post_to_page(const std::string& message) {
  if (view_ == nullptr) return;
  // The message is JSON, which is also a script expression.
  const std::string script = "window.__korrin_receive && window.__korrin_receive(" + message + ")";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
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
  if (verdict == NavigationDecision::open_externally &&
      std::string_view(uri) != kLocationSettingsUrl) {
    gtk_show_uri_on_window(GTK_WINDOW(shell->window_), uri, GDK_CURRENT_TIME, nullptr);
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

std::unique_ptr<Shell> make_shell() { return std::make_unique<GtkShell>(); }

}  // namespace korrin
