#include "readers/system_readers.hpp"
#include "readers/tool_readers.hpp"

namespace korrin {

NetworkReaders& system_readers() {
  static SystemRunner runner;
  static ToolReaders readers{runner};
  return readers;
}

}  // namespace korrin
