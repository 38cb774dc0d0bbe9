#pragma once
// Where the process may load DLLs from, set first thing in main.

namespace korrin {

// Windows: later LoadLibrary calls search System32 only, never the exe's
// folder, the current folder or PATH, so a DLL planted beside the exe on a
// stick or in the working folder is never taken; what the program loads
// from elsewhere it loads by full path. Nothing to do on POSIX.
void restrict_dll_search();

}  // namespace korrin
