// The SQLite database's files are the server's alone.
//
// They hold e-mail addresses and password and token hashes, so the server makes the file 0600
// (SQLite gives the -wal and -shm files the main file's mode) and any folder it creates for it
// 0700. A file found readable or writable by others (made by an older server, or by hand) is
// tightened to 0600 with a warning on standard error; folders that were there are left alone.
#pragma once

#include <string>

namespace server {

// Throws std::runtime_error when the file or its folder cannot be made.
void prepareSqliteFiles(const std::string& path);

}  // namespace server
