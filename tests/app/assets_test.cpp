// The generated asset table against the files the page build wrote.
#include "app/assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "support/fixtures.hpp"

namespace korrin {
namespace {

namespace fs = std::filesystem;

using testing::read_bytes;

TEST(Assets, TableHoldsExactlyTheBuiltFiles) {
  const fs::path dist = KORRIN_UI_DIST;
  std::set<std::string> on_disk;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (entry.is_regular_file()) on_disk.insert("/" + fs::relative(entry.path(), dist).generic_string());
  }
  std::set<std::string> embedded;
  for (const auto& asset : embedded_assets()) {
    embedded.insert(std::string(asset.path));
    EXPECT_LT(asset.size, asset.raw_size + 64) << asset.path;
    EXPECT_EQ(inflate_asset(asset), read_bytes((dist / std::string(asset.path).substr(1)).string())) << asset.path;
  }
  EXPECT_EQ(embedded, on_disk);
}

TEST(Assets, ServesContentTypesAndTheDocumentForUnknownPaths) {
  const auto table = embedded_assets();
  const auto document = serve_asset(table, "/index.html");
  EXPECT_EQ(document.content_type, "text/html; charset=utf-8");
  for (const char* other : {"/nope", "/assets/missing.js", "/index.html?x=1", "/", ""}) {
    const auto served = serve_asset(table, other);
    EXPECT_EQ(served.path, "/index.html") << other;
    EXPECT_EQ(served.body, document.body) << other;
  }
  int scripts = 0, styles = 0, images = 0;
  for (const auto& asset : table) {
    const std::string path(asset.path);
    const auto served = serve_asset(table, path);
    EXPECT_EQ(served.path, path);
    if (std::regex_match(path, std::regex("/assets/index-[A-Za-z0-9_-]+\\.js"))) {
      ++scripts;
      EXPECT_EQ(served.content_type, "text/javascript; charset=utf-8");
    } else if (std::regex_match(path, std::regex("/assets/index-[A-Za-z0-9_-]+\\.css"))) {
      ++styles;
      EXPECT_EQ(served.content_type, "text/css; charset=utf-8");
    } else if (path.size() > 4 && path.substr(path.size() - 4) == ".svg") {
      ++images;
      EXPECT_EQ(served.content_type, "image/svg+xml");
    }
  }
  EXPECT_EQ(scripts, 1);
  EXPECT_EQ(styles, 1);
  EXPECT_EQ(images, 2);
  EXPECT_EQ(table.size(), 5u);
}

TEST(Assets, DocumentHasTheExpectedShape) {
  const std::string html = serve_asset(embedded_assets(), "/index.html").body;
  EXPECT_NE(html.find("<html lang=\"ja\">"), std::string::npos);
  EXPECT_NE(html.find("<meta charset=\"UTF-8\""), std::string::npos);
  EXPECT_NE(html.find("content=\"width=device-width, initial-scale=1.0\""), std::string::npos);
  EXPECT_NE(html.find("<title>"), std::string::npos);
  EXPECT_NE(html.find("rel=\"icon\""), std::string::npos);
  EXPECT_TRUE(std::regex_search(html, std::regex("<script type=\"module\" async crossorigin src=\"/assets/index-[^\"]+\\.js\"></script>")));
  EXPECT_TRUE(std::regex_search(html, std::regex("<link rel=\"stylesheet\" crossorigin href=\"/assets/index-[^\"]+\\.css\">")));
  // The first render is in the document: the window paints the frame before the script runs.
  EXPECT_NE(html.find("<div id=\"root\"><main class=\"app-shell"), std::string::npos);
  EXPECT_NE(html.find("<h1 id=\"page-title\">現場診断ツール</h1>"), std::string::npos);
  // Nothing inline: the page runs under a policy that forbids it.
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_EQ(html.find("<style"), std::string::npos);
  EXPECT_EQ(html.find(" style="), std::string::npos);
}

}  // namespace
}  // namespace korrin
