#include "system/command_line.hpp"

#include <gtest/gtest.h>

namespace korrin {
namespace {

TEST(WindowsQuoting, StandardRules) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"-n", "-n"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"a\"b", "\"a\\\"b\""},
      {"C:\\dir\\", "C:\\dir\\"},
      {"C:\\my dir\\", "\"C:\\my dir\\\\\""},
      {"a\\\"b c", "\"a\\\\\\\"b c\""},
      {"line1\nline2", "\"line1\nline2\""},
      {"\\\\server\\share", "\\\\server\\share"},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_windows_argument(c.in), c.out) << c.in;
  EXPECT_EQ(windows_command_line("ping", {"-n", "1", "a b"}), "ping -n 1 \"a b\"");
}

}  // namespace
}  // namespace korrin
