#include "readers/system_readers.hpp"

#include "system/text.hpp"

namespace korrin {

ReaderChoice reader_choice_of(std::optional<std::string_view> setting) {
  if (setting && ascii_lower(trim(*setting)) == "tools") return ReaderChoice::tools;
  return ReaderChoice::system_apis;
}

}  // namespace korrin
