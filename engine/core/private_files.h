// Files only their owner may read (the profile, the credentials, the log, the replays) and the
// folders made for them.
//
// A new file is created 0600 and a new folder 0700 whatever the process's umask says: the
// profile holds the balance and the account, the log what the player did, and other users of
// the machine have no business reading either. A file that already exists and that other users
// can reach is tightened to owner-only; the caller gets the warning to log (the log itself
// opens its file through here, so these functions never log).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace engine {

inline constexpr mode_t kPrivateFileMode = 0600;
inline constexpr mode_t kPrivateFolderMode = 0700;

// Creates `folder` and its missing parents 0700; folders that exist are left as they are.
// Empty on success, else why not.
std::string makePrivateFolders(const std::string& folder);

// Opens `path` with `flags` (O_WRONLY, O_RDWR, O_APPEND, O_TRUNC...), creating it 0600 when it is
// missing. An existing file that others can reach is tightened and `warning` says so.
// The descriptor, or -1 with errno set.
int openPrivateFile(const std::string& path, int flags, std::optional<std::string>& warning);

// Makes an existing file owner-only when others can reach it: the warning when it did (or when
// it could not), nothing when the file is absent or already private.
std::optional<std::string> tightenPrivateFile(const std::string& path);

}  // namespace engine
