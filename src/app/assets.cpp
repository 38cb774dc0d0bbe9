#include "app/assets.hpp"

#include <zlib.h>

#include <stdexcept>

namespace korrin {

std::string inflate_asset(const EmbeddedAsset& asset) {
  std::string out(asset.raw_size, '\0');
  uLongf length = static_cast<uLongf>(out.size());
  // The sizes come from the build; a mismatch means a broken executable.
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, asset.data, static_cast<uLong>(asset.size)) != Z_OK ||
      length != asset.raw_size) {
    throw std::runtime_error("embedded asset " + std::string(asset.path) + " is damaged");
  }
  return out;
}

ServedAsset serve_asset(std::span<const EmbeddedAsset> table, std::string_view request_path) {
  const auto cut = request_path.find_first_of("?#");
  if (cut != std::string_view::npos) request_path = request_path.substr(0, cut);
  if (request_path.empty() || request_path == "/") request_path = "/index.html";
  const EmbeddedAsset* document = nullptr;
  for (const auto& asset : table) {
    if (asset.path == request_path) {
      return ServedAsset{std::string(asset.path), std::string(asset.content_type), inflate_asset(asset)};
    }
    if (asset.path == "/index.html") document = &asset;
  }
  if (document == nullptr) throw std::runtime_error("the page document is not embedded");
  return ServedAsset{std::string(document->path), std::string(document->content_type), inflate_asset(*document)};
}

}  // namespace korrin
