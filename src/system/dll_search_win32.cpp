#include <windows.h>

#include "system/dll_search.hpp"

namespace korrin {

void restrict_dll_search() { SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32); }

}  // namespace korrin
