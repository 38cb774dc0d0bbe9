#include "app/start_failure.hpp"

namespace korrin {

void tell_start_failure(std::string_view) {}

}  // namespace korrin
