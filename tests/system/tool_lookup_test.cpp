#include "system/tool_lookup.hpp"

#include <gtest/gtest.h>

#include <set>

#include "system/text.hpp"

namespace korrin {
namespace {

const std::string kSystem = "C:\\Windows\\system32";

// The system folder holds the five tools as on every PC; planted copies lie
// in the user's folders. Names compare as on Windows: without regard to
// case, '/' the same as '\\'.
const std::set<std::string> kFiles = {
    "c:\\windows\\system32\\ping.exe",
    "c:\\windows\\system32\\arp.exe",
    "c:\\windows\\system32\\netsh.exe",
    "c:\\windows\\system32\\cmd.exe",
    "c:\\windows\\system32\\windowspowershell\\v1.0\\powershell.exe",
    "c:\\users\\w\\bin\\ping.exe",
    "c:\\users\\w\\bin\\powershell.exe",
    "c:\\users\\w\\bin\\korrin-probe.exe",
    "c:\\users\\w\\bin\\netsh.exe",
    "c:\\tools\\korrin-probe.exe",
    "c:\\tools\\only.com",
    "c:\\tools\\script.ps1",
    "\\\\server\\share\\shared.exe",
    "d:\\stick\\given.exe",
};

TEST(WindowsToolPath, SystemFolderFirstThenTheFullyQualifiedPathEntries) {
  const struct {
    std::string program, system, path, found;
  } cases[] = {
      // The system's tools win over a folder put first on PATH.
      {"ping", kSystem, "C:\\Users\\w\\bin;C:\\Windows\\system32", kSystem + "\\ping.exe"},
      {"netsh", kSystem, "C:\\Users\\w\\bin", kSystem + "\\netsh.exe"},
      {"arp", kSystem, "", kSystem + "\\arp.exe"},
      {"cmd", kSystem, "", kSystem + "\\cmd.exe"},
      {"ping.exe", kSystem, "C:\\Users\\w\\bin", kSystem + "\\ping.exe"},
      // PowerShell from its folder under the system folder, never from PATH before it.
      {"powershell", kSystem, "C:\\Users\\w\\bin", kSystem + "\\WindowsPowerShell\\v1.0\\powershell.exe"},
      {"PowerShell.exe", kSystem + "\\", "C:\\Users\\w\\bin", kSystem + "\\WindowsPowerShell\\v1.0\\PowerShell.exe"},
      // Not in the system folder: PATH in order, absolute entries only.
      {"korrin-probe", kSystem, "C:\\Users\\w\\bin;C:\\Tools", "C:\\Users\\w\\bin\\korrin-probe.exe"},
      {"korrin-probe", kSystem, ".;bin;C:bin;\\Users\\w\\bin;;C:\\Tools", "C:\\Tools\\korrin-probe.exe"},
      {"korrin-probe", kSystem, "\"C:\\Tools\"", "C:\\Tools\\korrin-probe.exe"},
      {"korrin-probe", kSystem, "C:\\Tools\\", "C:\\Tools\\korrin-probe.exe"},
      {"korrin-probe", kSystem, "C:/Tools", "C:/Tools\\korrin-probe.exe"},
      {"shared", kSystem, "\\\\server\\share", "\\\\server\\share\\shared.exe"},
      {"only", kSystem, "C:\\Tools", "C:\\Tools\\only.com"},
      {"script.ps1", kSystem, "C:\\Tools", "C:\\Tools\\script.ps1"},
      {"korrin-probe", kSystem, ".;bin;C:bin", ""},
      {"korrin-probe", kSystem, "", ""},
      {"missing", kSystem, "C:\\Users\\w\\bin;C:\\Tools", ""},
      {"", kSystem, "C:\\Tools", ""},
      // No usable system folder: PATH alone.
      {"ping", "", "C:\\Users\\w\\bin", "C:\\Users\\w\\bin\\ping.exe"},
      {"ping", "system32", "C:\\Users\\w\\bin", "C:\\Users\\w\\bin\\ping.exe"},
      // A path is taken as given, when it exists.
      {"D:\\stick\\given.exe", kSystem, "", "D:\\stick\\given.exe"},
      {"D:\\stick\\other.exe", kSystem, "C:\\Tools", ""},
      {".\\ping.exe", kSystem, "", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> asked;
    const auto found = windows_tool_path(c.program, c.system, c.path, [&](const std::string& p) {
      asked.push_back(p);
      std::string name = ascii_lower(p);
      for (char& ch : name) ch = ch == '/' ? '\\' : ch;
      return kFiles.count(name) > 0;
    });
    EXPECT_EQ(found, c.found) << c.program << " system=" << c.system << " PATH=" << c.path;
    // Nothing relative to the current folder is ever looked at.
    for (const auto& p : asked) {
      const bool absolute =
          p.size() >= 3 && (p.substr(1, 2) == ":\\" || p.substr(1, 2) == ":/" || p.substr(0, 2) == "\\\\");
      EXPECT_TRUE(absolute || p == c.program) << c.program << " asked for " << p;
    }
  }
}

}  // namespace
}  // namespace korrin
