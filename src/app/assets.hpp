#pragma once
// The page's files, compressed into the executable at build time and served
// decompressed with their content types.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace korrin {

struct EmbeddedAsset {
  std::string_view path;          // request path, "/index.html"
  std::string_view content_type;  // "text/html; charset=utf-8"
  const unsigned char* data;      // zlib stream
  std::size_t size;
  std::size_t raw_size;
};

// The generated table (korrin_assets only).
std::span<const EmbeddedAsset> embedded_assets();

struct ServedAsset {
  std::string path;  // the path actually served
  std::string content_type;
  std::string body;
};

// The asset for a request path; query and fragment are ignored, and a path
// that is not in the table gets the document, "/index.html".
ServedAsset serve_asset(std::span<const EmbeddedAsset> table, std::string_view request_path);

// Decompresses one asset.
std::string inflate_asset(const EmbeddedAsset& asset);

}  // namespace korrin
