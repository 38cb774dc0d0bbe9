#include "app/dispatcher.hpp"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace korrin {
namespace {

TEST(Dispatcher, WhatAHandlerThrowsBecomesTheCallsFailureText) {
  struct Case {
    const char* name;
    std::function<Answer(const Args&)> handler;
    const char* error;
  };
  const Case cases[] = {
      {"decoding", [](const Args& a) -> Answer { return json(a.required_string("target")); },
       "command decoding missing required key target"},
      {"unexpected", [](const Args&) -> Answer { throw std::runtime_error("index out of range"); },
       "command unexpected failed: index out of range"},
      {"memory", [](const Args&) -> Answer { throw std::bad_alloc(); }, "command memory failed: out of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer answer = run_command(Command{c.name, c.handler}, json::object());
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), c.error);
  }
  // A non-object argument value reads as an empty object.
  const Answer keys = run_command(Command{"keys", [](const Args& a) -> Answer { return json(a.required_string("k")); }},
                                  json::array({1}));
  EXPECT_EQ(keys.error(), "command keys missing required key k");
}

TEST(CommandTable, BridgeOrder) {
  std::vector<std::string_view> names;
  for (const auto& command : command_table()) names.push_back(command.name);
  const std::vector<std::string_view> expected = {
      "health_check",     "run_basic_diagnosis", "build_report",       "save_report",
      "run_gateway_stability_check", "run_limited_ping_check", "ping_once", "scan_nearby_wifi",
      "read_lan_neighbors", "check_common_ports", "build_work_report", "save_work_report",
      "lookup_vendors",   "save_csv"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace korrin
