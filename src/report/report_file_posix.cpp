// POSIX report files: environment, getcwd, mkdir and an fsync-then-move
// write that never replaces a file, with errno texts.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "report/report_file.hpp"
#include "system/os_error.hpp"

namespace korrin {

namespace {

bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder that holds `path`; empty when there is none to create.
std::string parent_of(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return "";
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

// Removes the temporary file and answers the error that made it necessary.
Failure abandon(int fd, const std::string& temporary, int code) {
  if (fd >= 0) ::close(fd);
  ::unlink(temporary.c_str());
  return failure(os_error_text(code));
}

}  // namespace

Expected<std::string> report_base_folder() {
  const char* profile = std::getenv("USERPROFILE");
  if (profile != nullptr && profile[0] == '/') return std::string(profile);
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return failure(last_os_error_text());
    buffer.resize(buffer.size() * 2);
  }
  const std::string current(buffer.data());
  if (profile == nullptr || profile[0] == '\0') return current;
  return join_path(current, profile);
}

Expected<std::string> documents_folder() {
  const auto base = report_base_folder();
  if (!base) return failure(base.error());
  return join_path(base.value(), "Documents");
}

std::string join_path(std::string_view base, std::string_view name) {
  std::string path(base);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

Expected<void> create_folder_tree(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0777) == 0) return {};
  int code = errno;
  if (code == ENOENT) {
    const std::string parent = parent_of(folder);
    if (!parent.empty() && parent != folder) {
      if (auto made = create_folder_tree(parent); !made) return made;
      if (::mkdir(folder.c_str(), 0777) == 0) return {};
      code = errno;
    }
  }
  // Also covers a folder made by someone else in the meantime.
  if (is_directory(folder)) return {};
  struct stat link {};
  if (code == EEXIST && ::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    return failure(folder + " is a broken link: " + os_error_text(code));
  }
  return failure(os_error_text(code));
}

Expected<std::string> write_temporary_file(const std::string& path, std::string_view bytes) {
  // A name of our own beside the target, so the move stays in one folder
  // and two savers never share a temporary file.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 99)) return failure(os_error_text(errno));
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(fd, temporary, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0) return abandon(fd, temporary, errno);
  const int closed = ::close(fd);
  if (closed != 0) return abandon(-1, temporary, errno);
  return temporary;
}

int move_without_replacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without that flag: a hard link is made only under a free name.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

bool is_name_taken_error(int code) { return code == EEXIST; }

bool is_momentary_error(int) { return false; }

int remove_file(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
  return errno;
}

Expected<std::string> fallback_report_folder() {
  // The XDG rule: a relative value is ignored.
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else {
    const auto home = report_base_folder();
    if (!home) return failure(home.error());
    base = join_path(join_path(home.value(), ".local"), "share");
  }
  return join_path(join_path(base, "korrin"), "reports");
}

void remove_stale_report_temporaries(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  while (const dirent* entry = ::readdir(listing)) {
    if (!is_report_temporary_name(entry->d_name)) continue;
    const std::string path = join_path(folder, entry->d_name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_mtime < hour_ago) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(listing);
}

}  // namespace korrin
