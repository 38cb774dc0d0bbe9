#include "readers/system_readers.hpp"
#include "readers/tool_readers.hpp"

namespace korrin {

NetworkReaders& system_tool_readers() {
  static SystemRunner runner;
  static ToolReaders readers{runner};
  return readers;
}

NetworkReaders& system_readers() { return system_tool_readers(); }

}  // namespace korrin
