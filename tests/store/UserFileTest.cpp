// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/UserFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "StoreFixture.h"

namespace zembrin::store {
namespace {

using UserFile = TempFolder;
using Problem = UserFileRead::Problem;
using Step = UserFileWrite::Step;

// Only what the user named is read: a FIFO, a device or a folder is refused at once, without
// waiting for a writer and without reading a byte.
TEST_F(UserFile, ReadsOnlyRegularFilesUpToTheBound) {
  // With a bound of 8, the file of exactly 8 bytes is read and the one of 9 is kTooLarge.
  constexpr std::size_t kBound = 8;
  WriteFileBytes(File("list.txt"), "600519\n");
  WriteFileBytes(File("full.txt"), std::string(kBound, '6'));
  WriteFileBytes(File("over.txt"), std::string(kBound + 1, '6'));
  // Owner read and write only; no writer ever opens it.
  ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(File("folder"));
  // The link points at list.txt and is read through to that file's bytes.
  std::filesystem::create_symlink(File("list.txt"), File("link.txt"));
  // A file past the bound still yields all its bytes, while every refused kind yields none.
  const struct {
    const char* name;
    std::string path;
    Problem problem;
    std::string bytes;
    // The errno of the failing system call, or 0 when none failed.
    int error;
  } cases[] = {
      {"a regular file", File("list.txt"), Problem::kNone, "600519\n", 0},
      {"a link to one", File("link.txt"), Problem::kNone, "600519\n", 0},
      {"a file at the bound", File("full.txt"), Problem::kNone, std::string(kBound, '6'), 0},
      {"a file past the bound", File("over.txt"), Problem::kTooLarge, std::string(kBound + 1, '6'),
       0},
      {"a FIFO without a writer", File("fifo"), Problem::kNotRegular, "", 0},
      {"a device", "/dev/zero", Problem::kNotRegular, "", 0},
      {"a folder", File("folder"), Problem::kNotRegular, "", 0},
      {"nothing there", File("absent.txt"), Problem::kSystem, "", ENOENT},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Every path is read with the same bound; a missing file gives kSystem with ENOENT.
    const UserFileRead read = ReadUserFile(row.path, kBound);
    EXPECT_EQ(read.problem, row.problem);
    EXPECT_EQ(read.bytes, row.bytes);
    EXPECT_EQ(read.error, row.error);
  }
}

// A file is written whole under another name and then named: a failure leaves what was there,
// and no temporary file stays behind.
TEST_F(UserFile, WritesWholeFilesOrLeavesTheOldOne) {
  WriteFileBytes(File("old.txt"), "old\n");
  WriteFileBytes(File("kept.txt"), "kept\n");
  WriteFileBytes(File("aside.txt"), "aside\n");
  // link.txt points at aside.txt, and writing over the link must replace the link rather than
  // aside.txt.
  std::filesystem::create_symlink(File("aside.txt"), File("link.txt"));
  // A regular file stands where a folder is asked for, so a write into it fails with ENOTDIR.
  WriteFileBytes(File("plain"), "a file, not a folder");
  // With overwrite false, an existing target is refused at the naming step with EEXIST and keeps
  // its bytes. A missing or non-folder parent fails when the temporary file is made, so no target
  // appears.
  const struct {
    const char* name;
    std::string target;
    bool overwrite;
    Step failed;
    int error;
    std::optional<std::string> after;  // the target's bytes afterwards; none: absent
  } cases[] = {
      {"a new file", File("new.txt"), true, Step::kNone, 0, "600519\n"},
      {"over an old one", File("old.txt"), true, Step::kNone, 0, "600519\n"},
      {"not over one that is there", File("kept.txt"), false, Step::kName, EEXIST, "kept\n"},
      {"over a link: the link is replaced", File("link.txt"), true, Step::kNone, 0, "600519\n"},
      {"into a folder that is not there", File("none/list.txt"), true, Step::kTemporary, ENOENT,
       std::nullopt},
      {"into a file", File("plain/list.txt"), true, Step::kTemporary, ENOTDIR, std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const UserFileWrite written = WriteUserFile(row.target, "600519\n", row.overwrite);
    EXPECT_EQ(written.failed, row.failed);
    EXPECT_EQ(written.error, row.error);
    std::error_code ignored;
    if (row.after) {
      EXPECT_EQ(ReadFileBytes(row.target), *row.after);
    } else {
      EXPECT_FALSE(std::filesystem::exists(row.target, ignored));
    }
  }
  // aside.txt is untouched, and link.txt is now a regular file.
  EXPECT_EQ(ReadFileBytes(File("aside.txt")), "aside\n");
  EXPECT_FALSE(std::filesystem::is_symlink(File("link.txt")));
  // After every write, failed ones included, no dot-named entry is left in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
  // The umask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(File("new.txt").c_str(), &info), 0);
  // A new file gets 0666 less the umask; for example, a umask of 022 gives 0644.
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

}  // namespace
}  // namespace zembrin::store
