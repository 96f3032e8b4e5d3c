/*
 * Checks reading the first item of a file, deleting a file and turning errno into a status,
 * against real files in a temporary folder. The fixture makes that folder the current directory,
 * so tests use bare names, and restores the old one afterwards. Cases that give up privileges or
 * use up descriptors run in a forked child, so the change ends with it, and the child reports by
 * exit code. Failures that are hard to stage come from special files: FIFOs, sockets, devices and
 * a process's memory image under /proc.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/posix_status.h"

namespace platform {
namespace {

// Runs each test in a fresh temporary folder as the current directory.
class PosixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "files-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern must be a writable string and is copied to
    // dir_ only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
    // Others may pass through, so a test can drop its privileges and still reach files.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_exec);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    // Goes back first, so the process is not left in a deleted directory. Some tests have moved to
    // /proc/self by now.
    ASSERT_EQ(chdir(old_dir_.c_str()), 0);
    std::filesystem::remove_all(dir_);
  }

  static void Write(const std::string& name, const std::string& bytes) {
    // The stream closes when the function returns, so the bytes are in the file before the caller
    // reads it.
    std::ofstream out(name, std::ios::binary);
    out << bytes;
  }

  // Runs body in a forked child and gives its exit code (-1 when it did not exit).
  static int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
      // _exit keeps the child from going on with the test and its TearDown, which would delete the
      // folder under the parent. An exit code carries only 8 bits, so bodies must return 0 to 255.
      _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path old_dir_;
  std::filesystem::path dir_;
};

struct ItemCase {
  const char* what;
  std::string bytes;
  std::string item;
};

TEST_F(PosixFilesTest, ReadsTheFirstItemAndNothingAfterIt) {
  // Cases with NUL bytes give their length, because a plain literal would be cut at the first NUL.
  // An octal escape takes at most three digits, so "\0003" is a NUL followed by the digit '3'.
  const std::vector<ItemCase> cases = {
      {"digits alone", "53", "53"},
      {"with a line end", "53\r\n", "53"},
      {"blanks, tabs and line ends before", " \t\r\n  53", "53"},
      {"a CR first", "\r53", "53"},
      {"an LF first", "\n53\n", "53"},
      {"ends at a blank", "53 99", "53"},
      {"ends at a comma", "53,99", "53"},
      {"ends at a tab", "53\t99", "53"},
      {"ends at a lone LF", "53\n99", "53"},
      {"ends at a CR", "53\r99", "53"},
      {"sign, point and exponent kept", "-2.5E+3 x", "-2.5E+3"},
      {"letters are an item like any other", "abc 53", "abc"},
      {"empty file", "", ""},
      {"only separators", " \r\n\t \n", ""},
      {"a comma first ends an empty item", ",53", ""},
      {"NUL bytes belong to the item", std::string("5\0003 1", 5), std::string("5\0003", 3)},
      {"a NUL before the item is not skipped", std::string("\00053", 3), std::string("\00053", 3)},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.what);
    Write("ERROR.DAT", c.bytes);
    const FirstItemResult got = ReadFirstItem("ERROR.DAT");
    EXPECT_EQ(got.result.status, OsStatus::kOk);
    EXPECT_EQ(got.item, c.item);
  }
}

TEST_F(PosixFilesTest, StreamsPastManyBlanksAndCapsALongItem) {
  // 8 MiB of blanks then the number: read in chunks, the blanks never kept.
  Write("ERROR.DAT", std::string(8u << 20, ' ') + "53\r\n");
  FirstItemResult got = ReadFirstItem("ERROR.DAT");
  EXPECT_EQ(got.result.status, OsStatus::kOk);
  EXPECT_EQ(got.item, "53");

  // The 1000 bytes over the limit are dropped and the status is still kOk: a cut item is not an
  // error.
  Write("ERROR.DAT", std::string(kMaxItemBytes + 1000, '7'));
  got = ReadFirstItem("ERROR.DAT");
  EXPECT_EQ(got.result.status, OsStatus::kOk);
  EXPECT_EQ(got.item, std::string(kMaxItemBytes, '7'));
}

TEST_F(PosixFilesTest, RefusesWhatIsNotARegularFileWithoutHanging) {
  ASSERT_EQ(mkdir("A.DIR", 0755), 0);
  ASSERT_EQ(mkfifo("A.FIFO", 0644), 0);  // nobody writes: a blocking open would hang
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "A.SOCK");
  // Binding is what creates A.SOCK in the folder. The short relative name matters, as sun_path is
  // a small fixed array.
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(symlink("/dev/zero", "A.DEV"), 0);  // endless: a read would never end
  // A link is judged by what it points to, so this one must be refused like the FIFO itself.
  ASSERT_EQ(symlink("A.FIFO", "FIFO.LINK"), 0);

  for (const char* name : {"A.DIR", "A.FIFO", "A.SOCK", "A.DEV", "FIFO.LINK"}) {
    SCOPED_TRACE(name);
    const FirstItemResult got = ReadFirstItem(name);
    EXPECT_EQ(got.result.status, OsStatus::kAccessDenied);
    EXPECT_EQ(got.item, "");
  }
  close(sock);
}

TEST_F(PosixFilesTest, MissingFilesAreNotFound) {
  Write("PLAIN", "53");
  ASSERT_EQ(symlink("NOWHERE", "DANGLING"), 0);
  // The names are a missing file, a link to nothing, a path that uses a plain file as a folder, a
  // name with a NUL inside and the empty name. The length 11 keeps the NUL and the 'x' behind it
  // in the string.
  for (const std::string& name :
       {std::string("ERROR.DAT"), std::string("DANGLING"), std::string("PLAIN/ERROR.DAT"),
        std::string("ERROR.DAT\0x", 11), std::string()}) {
    SCOPED_TRACE(name);
    const FirstItemResult got = ReadFirstItem(name);
    EXPECT_EQ(got.result.status, OsStatus::kNotFound);
    EXPECT_EQ(got.item, "");
  }
}

TEST_F(PosixFilesTest, AnUnreadableFileIsRefused) {
  // Root reads every file, so the child gives up root first.
  Write("ERROR.DAT", "53");
  ASSERT_EQ(chmod("ERROR.DAT", 0), 0);
  const int code = InChild([] {
    // The group must go first: once the user is no longer root, setgid is not allowed. The
    // folder's execute permission for others lets the child still reach the file. Code 90 means
    // the setup failed, 91 a wrong status and 92 a wrong errno.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      return 90;
    }
    const FirstItemResult got = ReadFirstItem("ERROR.DAT");
    if (got.result.status != OsStatus::kAccessDenied) {
      return 91;
    }
    return got.result.error == EACCES ? 0 : 92;
  });
  EXPECT_EQ(code, 0);
}

TEST_F(PosixFilesTest, AReadErrorIsAnErrorNotAnEmptyFile) {
  // The process's own memory image is a regular file whose read at offset 0 fails (EIO).
  ASSERT_EQ(chdir("/proc/self"), 0) << "needs /proc";
  const FirstItemResult got = ReadFirstItem("mem");
  // An empty item alone would look like an empty file, which gives kOk; the status is what tells
  // the two apart.
  EXPECT_EQ(got.result.status, OsStatus::kOtherError);
  EXPECT_EQ(got.result.error, EIO);
  EXPECT_EQ(got.item, "");
}

TEST_F(PosixFilesTest, NoFreeDescriptorIsTooManyFiles) {
  Write("ERROR.DAT", "53");
  const int code = InChild([] {
    // Lowers the limit to 16 in the child only, so the loop below soon runs out of descriptors.
    const rlimit few{16, 16};
    if (setrlimit(RLIMIT_NOFILE, &few) != 0) {
      return 90;
    }
    // Keeps what it opens on purpose until open fails; the child's exit releases it all.
    while (open("/dev/null", O_RDONLY) >= 0) {
    }
    const FirstItemResult got = ReadFirstItem("ERROR.DAT");
    return got.result.status == OsStatus::kTooManyFiles ? 0 : 91;
  });
  EXPECT_EQ(code, 0);
}

// The descriptors this process holds, counted in /proc/self/fd.
int OpenDescriptors() {
  // The iterator's own descriptor is counted too. It adds one to each result, so two counts can be
  // compared although neither is exact.
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// Every way out of a read closes what it opened: the item found (at once, after many
// chunks, at the end of the file), nothing found, a refusal, a read that fails.
TEST_F(PosixFilesTest, ReadingLeavesNoDescriptorOpen) {
  Write("ITEM.DAT", "53 rest");
  Write("LONG.DAT", std::string(100'000, ' ') + "53");
  Write("EMPTY.DAT", "");
  Write("BLANKS.DAT", " \r\n");
  ASSERT_EQ(mkdir("A.DIR", 0755), 0);
  ASSERT_EQ(mkfifo("A.FIFO", 0644), 0);
  // Uses the process id and a full path because this test stays in its temporary folder, where the
  // other cases have their files.
  const std::string memory = "/proc/" + std::to_string(getpid()) + "/mem";  // read fails: EIO
  struct Case {
    std::string name;
    OsStatus status;
  };
  const Case cases[] = {
      {"ITEM.DAT", OsStatus::kOk},          {"LONG.DAT", OsStatus::kOk},
      {"EMPTY.DAT", OsStatus::kOk},         {"BLANKS.DAT", OsStatus::kOk},
      {"MISSING.DAT", OsStatus::kNotFound}, {"A.DIR", OsStatus::kAccessDenied},
      {"A.FIFO", OsStatus::kAccessDenied},  {memory, OsStatus::kOtherError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted anew for each case, so a leak is reported under the name that caused it and does not
    // spoil the next one.
    const int before = OpenDescriptors();
    const FirstItemResult got = ReadFirstItem(c.name);
    EXPECT_EQ(got.result.status, c.status);
    EXPECT_EQ(OpenDescriptors(), before);
  }
}

TEST_F(PosixFilesTest, DeletesAFileAndReportsWhyItCouldNot) {
  Write("ERROR.DAT", "53");
  EXPECT_TRUE(DeleteFile("ERROR.DAT").ok());
  EXPECT_FALSE(std::filesystem::exists("ERROR.DAT"));

  EXPECT_EQ(DeleteFile("ERROR.DAT").status, OsStatus::kNotFound);  // already gone
  // The name is free after the delete and is used again for a folder, which must be refused and
  // still be there afterwards.
  ASSERT_EQ(mkdir("ERROR.DAT", 0755), 0);
  EXPECT_EQ(DeleteFile("ERROR.DAT").status, OsStatus::kAccessDenied);
  EXPECT_TRUE(std::filesystem::is_directory("ERROR.DAT"));
}

TEST_F(PosixFilesTest, AFileNoUserMayDeleteIsRefused) {
  // A read-only folder does not stop root, but nobody may unlink a process's memory image.
  ASSERT_EQ(chdir("/proc/self"), 0) << "needs /proc";
  const OsResult got = DeleteFile("mem");
  EXPECT_EQ(got.status, OsStatus::kAccessDenied);
  // Either errno will do, since both map to kAccessDenied.
  EXPECT_TRUE(got.error == EPERM || got.error == EACCES) << got.error;
}

TEST(PosixFilesErrnoTest, MapsErrnoToStatus) {
  // Several errnos share one status: ENOTDIR counts as not found, and EISDIR and EROFS as access
  // denied. EIO has no status of its own and lands in kOtherError.
  const std::vector<std::pair<int, OsStatus>> cases = {
      {0, OsStatus::kOk},
      {ENOENT, OsStatus::kNotFound},
      {ENOTDIR, OsStatus::kNotFound},
      {EACCES, OsStatus::kAccessDenied},
      {EPERM, OsStatus::kAccessDenied},
      {EISDIR, OsStatus::kAccessDenied},
      {EROFS, OsStatus::kAccessDenied},
      {EMFILE, OsStatus::kTooManyFiles},
      {ENFILE, OsStatus::kTooManyFiles},
      {ENOMEM, OsStatus::kNoMemory},
      {EIO, OsStatus::kOtherError},
  };
  for (const auto& [error, status] : cases) {
    SCOPED_TRACE(std::strerror(error));
    EXPECT_EQ(StatusForErrno(error), status);
  }
}

}  // namespace
}  // namespace platform
