// A stand-in for one Windows tool (powershell, netsh, ping, arp, cmd): it
// answers from the rule file of the site named by KORRIN_STANDIN_SITE, so
// end-to-end runs see recorded output instead of the real tool.
//
// rules: one rule a line, fields separated by " | ":
//   program | needle | exit code | stdout file | stderr file [| delay ms]
// The first rule whose program is this one and whose needle occurs in the
// arguments joined by spaces wins ("*" matches any). Files are relative to the
// site folder, "-" is empty output; "{target}" in a file becomes the last
// argument. With KORRIN_STANDIN_LOG set, every call appends one line to that
// file: the program and its arguments separated by the byte 0x1F.
//
// A script per attempt: the exit code and the stdout file may be lists
// separated by ",", and the n-th call of this program (counted in the log, so
// KORRIN_STANDIN_LOG must be set) takes the n-th entry, cycling.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "system/utf8_argv.hpp"


namespace {

std::string read_file(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const auto bar = line.find(" | ", start);
    fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 3;
  }
  for (auto& f : fields) {
    while (!f.empty() && (f.back() == ' ' || f.back() == '\r')) f.pop_back();
    while (!f.empty() && f.front() == ' ') f.erase(0, 1);
  }
  return fields;
}

std::string program_name(const std::string& argv0) {
  std::string name = argv0.substr(argv0.find_last_of("\\/") + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  return name;
}

// Entry n (cycling) of a ","-separated list; a plain field is its own entry.
std::string attempt_entry(const std::string& field, std::size_t n) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  for (std::size_t comma; (comma = field.find(',', start)) != std::string::npos; start = comma + 1) {
    entries.push_back(field.substr(start, comma - start));
  }
  entries.push_back(field.substr(start));
  return entries[n % entries.size()];
}

bool emit(const std::string& site, const std::string& file, const std::string& target, FILE* stream) {
  if (file == "-") return true;
  bool ok = false;
  std::string text = read_file(site + "/" + file, ok);
  if (!ok) return false;
  for (std::size_t at; (at = text.find("{target}")) != std::string::npos;) text.replace(at, 8, target);
  std::fwrite(text.data(), 1, text.size(), stream);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  korrin::use_binary_stdio();
  const auto args = korrin::utf8_arguments(argc, argv);
  const std::string program = program_name(args.empty() ? "" : args[0]);
  std::string joined;
  for (std::size_t i = 1; i < args.size(); ++i) joined += (i > 1 ? " " : "") + args[i];

  std::size_t earlier_calls = 0;
  if (const char* log = std::getenv("KORRIN_STANDIN_LOG")) {
    // Calls made at once (the survey's routes) must not mix their lines:
    // appends of several processes are not atomic under wine. A folder made
    // beside the log is the lock; a stale one is waited out for 5 s at most.
    const std::filesystem::path lock = std::string(log) + ".lock";
    std::error_code error;
    bool locked = false;
    for (int i = 0; i < 1000 && !(locked = std::filesystem::create_directory(lock, error)); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    bool ok = false;
    std::istringstream calls(read_file(log, ok));
    for (std::string line; std::getline(calls, line);) {
      if (line == program || line.rfind(program + '\x1f', 0) == 0) ++earlier_calls;
    }
    std::string entry = program;
    for (std::size_t i = 1; i < args.size(); ++i) entry += '\x1f' + args[i];
    entry += '\n';
    {
      std::ofstream out(log, std::ios::binary | std::ios::app);
      out << entry;
    }
    if (locked) std::filesystem::remove(lock, error);
  }

  const char* site_env = std::getenv("KORRIN_STANDIN_SITE");
  if (site_env == nullptr) {
    std::fprintf(stderr, "standin %s: KORRIN_STANDIN_SITE is not set\n", program.c_str());
    return 1;
  }
  const std::string site = site_env;
  bool ok = false;
  std::istringstream rules(read_file(site + "/rules", ok));
  if (!ok) {
    std::fprintf(stderr, "standin %s: no rules in %s\n", program.c_str(), site.c_str());
    return 1;
  }
  for (std::string line; std::getline(rules, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto f = split_fields(line);
    if (f.size() < 5 || f[0] != program) continue;
    if (f[1] != "*" && joined.find(f[1]) == std::string::npos) continue;
    if (f.size() > 5) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoll(f[5].c_str())));
    const std::string target = args.size() > 1 ? args.back() : "";
    if (!emit(site, attempt_entry(f[3], earlier_calls), target, stdout) || !emit(site, f[4], target, stderr)) {
      std::fprintf(stderr, "standin %s: missing output file in rule: %s\n", program.c_str(), line.c_str());
      return 1;
    }
    return std::atoi(attempt_entry(f[2], earlier_calls).c_str());
  }
  std::fprintf(stderr, "standin %s: no rule for: %s\n", program.c_str(), joined.c_str());
  return 1;
}
