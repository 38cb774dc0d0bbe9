#include "system/dll_search.hpp"

namespace korrin {

void restrict_dll_search() {}

}  // namespace korrin
