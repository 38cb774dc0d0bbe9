#pragma once
// The file-system side of saving a report. Paths are UTF-8 texts.
// POSIX: getenv, getcwd, mkdir, open/fsync/rename; errno texts.
// Windows: the wide USERPROFILE and current folder, CreateDirectoryW,
// CreateFileW/FlushFileBuffers/MoveFileExW; paths widened at each call,
// GetLastError texts.
#include <string>
#include <string_view>

#include "base/expected.hpp"

namespace korrin {

// The value of USERPROFILE when it is set, else the current folder; a
// relative or empty value is taken from the current folder, so the answer is
// always a full path. Fails with the os error text when that cannot be read.
Expected<std::string> report_base_folder();

// The user's Documents folder, where reports go. Windows: the known folder
// (created when missing), which follows OneDrive folder backup and folder
// redirection; report_base_folder()\Documents only when that call fails.
// POSIX: report_base_folder()/Documents.
Expected<std::string> documents_folder();

// `base`, one separator, `name`; no separator added after one that is there
// already ("/" on POSIX, "\" or "/" on Windows) or to an empty base.
std::string join_path(std::string_view base, std::string_view name);

// Creates `folder` with every missing parent; an existing folder is no error.
// Fails with the os error text of the failing call (a link to nothing where
// the folder should be is named as a broken link).
Expected<void> create_folder_tree(const std::string& folder);

// Puts `bytes` at `path` whole or not at all: written to a new temporary file
// beside it, flushed to disk, then renamed over `path` (replacing a file of
// that name). On any failure the temporary file is removed. Fails with the
// os error text of the failing call.
Expected<void> replace_file(const std::string& path, std::string_view bytes);

// True for the name of a temporary file that replace_file makes for a
// report: "korrin-report-<...>.txt.tmp-<pid>-<n>" (or "korrin-work-report-…"),
// or for a CSV file: "korrin-<kind>-<...>.csv.tmp-<pid>-<n>".
bool is_report_temporary_name(std::string_view name);

// Removes the report temporary files in `folder` last written more than an
// hour ago: left behind by a save that was killed. Others are left alone;
// failures are ignored.
void remove_stale_report_temporaries(const std::string& folder);

}  // namespace korrin
