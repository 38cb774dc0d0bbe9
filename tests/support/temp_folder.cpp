#include "support/temp_folder.hpp"

#include <random>

namespace korrin::testing {

TempFolder::TempFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const auto base = std::filesystem::temp_directory_path();
  // create_directory answers false for a name that exists: try another.
  do {
    path_ = base / ("korrin-test-" + std::to_string(random() % 1'000'000'000'000ull));
  } while (!std::filesystem::create_directory(path_));
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace korrin::testing
