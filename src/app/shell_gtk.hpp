#pragma once
// The Linux shell: a GTK 3 window hosting a WebKitGTK 4.1 web view that loads
// the page from the app's own URI scheme and carries page calls to the
// command queue. Tests drive it in-process through open() and web_view().
#include <webkit2/webkit2.h>

#include <cstdint>
#include <map>
#include <memory>

#include "app/shell.hpp"

namespace korrin {

inline constexpr const char* kGtkScheme = "korrin";
inline constexpr const char* kGtkOrigin = "korrin://app";

class GtkShell final : public Shell {
 public:
  GtkShell();
  ~GtkShell() override;

  void register_link_opener() override { links_open_externally_ = true; }
  void run(const AppContext& context) override;

  // Initialises GTK, creates the window and its web view and starts loading
  // the page. Throws ShellError (no display, no web view).
  void open(const AppContext& context);
  // Until the window is closed.
  void run_loop();

  WebKitWebView* web_view() const { return view_; }
  GtkWidget* window() const { return window_; }

 private:
  struct Pending {
    WebKitScriptMessageReply* reply;
    JSCContext* js;
  };

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  void settle(const PageAnswer& answer);

  const AppContext* context_ = nullptr;
  bool links_open_externally_ = false;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::unique_ptr<CommandQueue> queue_;
  std::map<std::uint64_t, Pending> pending_;  // UI thread only
  std::uint64_t next_id_ = 1;
  // Answers already on their way to the UI thread check this before they
  // touch the shell, which may be gone by then.
  std::shared_ptr<GtkShell*> alive_ = std::make_shared<GtkShell*>(this);
};

}  // namespace korrin
