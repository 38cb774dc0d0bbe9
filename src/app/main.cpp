// The windowed program: the start routine and nothing else.
#include "app/shell.hpp"

int main() { return korrin::start_app(korrin::make_shell(), korrin::embedded_assets()); }
