// The yardstick of bench/window.sh: one window, one webview, a one-line page
// with a heading, nothing else. Its first paint is what any webview program
// costs here; korrin's first paint is measured against it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare");
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view),
                            "<!doctype html><meta charset=utf-8><h1 style=\"font-size:40px\">ネットワーク診断</h1>",
                            "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
