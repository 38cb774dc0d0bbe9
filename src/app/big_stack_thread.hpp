#pragma once
// Runs a function on a new thread with a stack of the given size and waits
// for it. POSIX: pthread attributes. Windows: CreateThread's stack reserve.
#include <cstddef>
#include <functional>

namespace korrin {

inline constexpr std::size_t kContextStackBytes = 8u * 1024u * 1024u;

// False when the thread could not be created; `work` has then not run.
bool run_on_thread_with_stack(std::size_t stack_bytes, const char* name, const std::function<void()>& work);

}  // namespace korrin
