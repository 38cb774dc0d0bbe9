#include "app/args.hpp"

namespace korrin {

void Args::missing(std::string_view key) const {
  throw DecodeError{"command " + std::string(command_) + " missing required key " + std::string(key)};
}

void Args::invalid(std::string_view key, const std::string& reason) const {
  throw DecodeError{"invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
                    "`: " + reason};
}

}  // namespace korrin
