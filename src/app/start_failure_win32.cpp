#include <windows.h>

#include "app/start_failure.hpp"
#include "system/wide.hpp"

namespace korrin {

void tell_start_failure(std::string_view reason) {
  // Started from Explorer, a GUI program has no standard handles; from a
  // console or a script stderr is a console, a pipe or a file, and the line
  // written there is the report (a box would also block a script).
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err != nullptr && err != INVALID_HANDLE_VALUE && GetFileType(err) != FILE_TYPE_UNKNOWN) return;
  MessageBoxW(nullptr, widen(start_failure_message(reason)).c_str(), L"korrin を起動できません",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace korrin
