#pragma once
// The Linux shell: a GTK 3 window hosting a WebKitGTK 4.1 web view that loads
// the page from the app's own URI scheme and carries page calls to the page
// bridge. Tests drive it in-process through open() and web_view().
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>

#include "app/page_bridge.hpp"
#include "app/shell.hpp"
#include "app/zoom.hpp"

namespace korrin {

inline constexpr const char* kGtkScheme = "korrin";
inline constexpr const char* kGtkOrigin = "korrin://app";

// A key that would reload the page or step its history (F5 with any
// modifier, Ctrl+R, Ctrl+Shift+R, Alt+Left, Alt+Right and the browser
// keys): the view swallows it, since the visit lives in the page's memory.
// Copying, pasting, selecting all and typing are no such keys.
bool reloads_or_navigates(guint keyval, GdkModifierType state);

// The zoom step of Ctrl with +, = or ; (the + key of a Japanese keyboard),
// -, 0 or their keypad keys; none for any other key or with Alt.
std::optional<ZoomStep> zoom_key(guint keyval, GdkModifierType state);

// Takes the reload, stop, back and forward entries out of a context menu;
// the rest (copy, paste, select all) stays.
void drop_navigation_items(WebKitContextMenu* menu);

class GtkShell final : public Shell {
 public:
  GtkShell();
  ~GtkShell() override;

  void run(const AppContext& context) override;

  // Initialises GTK, creates the window and its web view and starts loading
  // the page. Throws ShellError (no display, no web view).
  void open(const AppContext& context);
  // Until the window is closed.
  void run_loop();

  WebKitWebView* web_view() const { return view_; }
  GtkWidget* window() const { return window_; }

 private:
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  void post_to_page(const std::string& message);

  const AppContext* context_ = nullptr;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::unique_ptr<PageBridge> bridge_;
  // A settle already on its way to the UI thread checks this before it
  // touches the shell, which may be gone by then.
  std::shared_ptr<GtkShell*> alive_ = std::make_shared<GtkShell*>(this);
};

}  // namespace korrin
