// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoreFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "market/ChinaTime.h"

namespace zembrin::store {

FileKind KindOfFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return FileKind::kAbsent;
  std::ifstream in(path, std::ios::binary);
  char header[16] = {};
  in.read(header, sizeof header);
  const std::streamsize size = in.gcount();
  // Empty when read: another window may be writing the new store's first page by now, so the
  // size is not asked again (a file that grew in between would pass for a foreign one). A file
  // that cannot be read is judged by its size, as there are no bytes to judge it by.
  if (size == 0 && in.eof()) return FileKind::kEmpty;
  if (size == 0 && std::filesystem::file_size(path, error) == 0 && !error) return FileKind::kEmpty;
  return std::string_view(header, static_cast<std::size_t>(size)) ==
                 std::string_view("SQLite format 3\0", 16)
             ? FileKind::kSqlite
             : FileKind::kNotSqlite;
}

bool IsWalFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[20] = {};
  in.read(header, sizeof header);
  // Bytes 18 and 19 are the file format's write and read versions: 2 under WAL.
  return in.gcount() == sizeof header && header[18] == 2 && header[19] == 2;
}

std::string AsideName(const std::string& path, long long now) {
  const ChinaTime time = ChinaTimeAt(now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, ".corrupt-%04d%02d%02d-%02d%02d%02d", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  const std::string base = path + stamp;
  std::string name = base;
  std::error_code error;
  for (int n = 2; std::filesystem::exists(name, error) && n < 1000; ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
}

bool MoveAside(const std::string& path, const std::string& aside, std::string& error) {
  std::error_code code;
  std::filesystem::rename(path, aside, code);
  if (code) {
    error = code.message();
    return false;
  }
  for (const char* companion : {"-wal", "-shm"}) {
    if (std::filesystem::exists(path + companion, code)) {
      std::filesystem::rename(path + companion, aside + companion, code);
    }
  }
  return true;
}

std::string DamageMarkOf(const std::string& path) {
  return path + ".damaged";
}

void MarkDamaged(const std::string& path, const std::string& why) {
  // Never through a link someone left at the mark's name.
  const int fd =
      ::open(DamageMarkOf(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  if (fd < 0) return;  // a folder that cannot be written: the next start's quick check is left
  const std::string line = why + "\n";
  [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
}

bool IsMarkedDamaged(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(
      std::filesystem::symlink_status(DamageMarkOf(path), error));
}

void ClearDamageMark(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(DamageMarkOf(path), ignored);
}

}  // namespace zembrin::store
