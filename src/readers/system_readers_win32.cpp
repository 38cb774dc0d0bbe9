#include <cstdlib>

#include "readers/system_readers.hpp"
#include "readers/tool_readers.hpp"

namespace korrin {

NetworkReaders& system_readers() {
  static SystemRunner runner;
  static ToolReaders tools{runner};
  [[maybe_unused]] static const ReaderChoice choice = [] {
    const char* setting = std::getenv("KORRIN_READERS");
    return reader_choice_of(setting ? std::optional<std::string_view>(setting) : std::nullopt);
  }();
  return tools;
}

}  // namespace korrin
