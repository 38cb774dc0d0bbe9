#pragma once
// The file-system side of saving a report. Paths are UTF-8 texts.
// POSIX: getenv, getcwd, mkdir, open/fsync, renameat2 without replacing (else
// link); errno texts.
// Windows: the wide USERPROFILE and current folder, the Documents and local
// application data known folders, CreateDirectoryW,
// CreateFileW/FlushFileBuffers/MoveFileExW without replacing; paths widened at
// each call, GetLastError texts.
#include <functional>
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

// Where reports go when the Documents folder cannot be written: the user's
// local application data, korrin\reports in it. Windows: the known folder
// (%LOCALAPPDATA%), report_base_folder()\AppData\Local when that call fails.
// POSIX: $XDG_DATA_HOME when it is a full path, else
// report_base_folder()/.local/share.
Expected<std::string> fallback_report_folder();

// `base`, one separator, `name`; no separator added after one that is there
// already ("/" on POSIX, "\" or "/" on Windows) or to an empty base.
std::string join_path(std::string_view base, std::string_view name);

// `path` with "-<n>" before the extension of its file name
// ("a.txt", 2 -> "a-2.txt"), or at its end when the name has none.
std::string numbered_path(std::string_view path, int n);

// Creates `folder` with every missing parent; an existing folder is no error.
// Fails with the os error text of the failing call (a link to nothing where
// the folder should be is named as a broken link).
Expected<void> create_folder_tree(const std::string& folder);

// Moves the finished file `from` to the name `to` unless something is there
// already: 0 when moved, else the os error code (a taken name gives one that
// is_name_taken_error knows). The seam of write_new_file.
using MoveWithoutReplacing = std::function<int(const std::string& from, const std::string& to)>;
int move_without_replacing(const std::string& from, const std::string& to);

// The codes of a move refused because the name is taken.
bool is_name_taken_error(int code);

// The codes of a refusal that passes by itself: on Windows access denied,
// sharing and lock violations (antivirus or OneDrive holding a file that was
// just closed); none on POSIX.
bool is_momentary_error(int code);

// Puts `bytes` in a new file at `path` whole or not at all and never over
// another file: written to a temporary file beside `path`, flushed to disk,
// then moved to `path`, or when that name is taken to the first free one of
// numbered_path(path, 2), (path, 3), … A momentary refusal of the move is
// tried again for up to 2 s. On any failure the temporary file is removed.
// Answers the path written, or the os error text of the failing call.
Expected<std::string> write_new_file(const std::string& path, std::string_view bytes,
                                     const MoveWithoutReplacing& move = move_without_replacing);

// True for the name of a temporary file that write_new_file makes for a
// report: "korrin-report-<...>.txt.tmp-<pid>-<n>" (or "korrin-work-report-…"),
// or for a CSV file: "korrin-<kind>-<...>.csv.tmp-<pid>-<n>".
bool is_report_temporary_name(std::string_view name);

// Removes the report temporary files in `folder` last written more than an
// hour ago: left behind by a save that was killed. Others are left alone;
// failures are ignored.
void remove_stale_report_temporaries(const std::string& folder);

// The platform halves of write_new_file.
// A new temporary file beside `path` holding `bytes`, flushed and closed:
// its path, or the os error text (nothing left behind then).
Expected<std::string> write_temporary_file(const std::string& path, std::string_view bytes);
// Removes a file: 0, or the os error code (a missing file is no error).
int remove_file(const std::string& path);

}  // namespace korrin
