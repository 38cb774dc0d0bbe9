// The windowed program: the start routine and nothing else.
#include "app/shell.hpp"
#include "system/dll_search.hpp"

int main() {
  korrin::restrict_dll_search();
  return korrin::start_app(korrin::make_shell(), korrin::embedded_assets());
}
