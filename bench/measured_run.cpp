// Runs one program as a fresh child of this small process and reports on it, so that the
// kernel's accounting of the child (peak RSS above all) starts from a process of almost no
// memory rather than from whoever started the benchmark.
//
//   measured_run REPORT_FD PROGRAM [ARG...]
//
// Writes to REPORT_FD, each as one line: "pid P" as soon as the child exists, then, once it
// has ended, "status S utime_us U stime_us T maxrss_kib M minflt F syscw W" (F: minor page
// faults; W: write system calls of the whole run, -1 when unknown).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long WriteCalls(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/io", static_cast<int>(pid));
  FILE* io = std::fopen(path, "r");
  if (io == nullptr) {
    return -1;
  }
  long calls = -1;
  char line[128];
  while (std::fgets(line, sizeof line, io) != nullptr) {
    if (std::strncmp(line, "syscw:", 6) == 0) {
      calls = std::strtol(line + 6, nullptr, 10);
    }
  }
  std::fclose(io);
  return calls;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measured_run REPORT_FD PROGRAM [ARG...]\n");
    return 2;
  }
  const int report = std::atoi(argv[1]);
  const pid_t pid = fork();
  if (pid < 0) {
    return 3;
  }
  if (pid == 0) {
    close(report);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  // The terminal belongs to the child alone: its end of file comes when the child is done.
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) {
    dup2(null, fd);
  }
  dprintf(report, "pid %d\n", static_cast<int>(pid));

  // Ended but not reaped: its /proc entry still holds the I/O counts.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0) {
  }
  const long calls = WriteCalls(pid);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  dprintf(report, "status %d utime_us %ld stime_us %ld maxrss_kib %ld minflt %ld syscw %ld\n",
          status, static_cast<long>(usage.ru_utime.tv_sec) * 1000000 + usage.ru_utime.tv_usec,
          static_cast<long>(usage.ru_stime.tv_sec) * 1000000 + usage.ru_stime.tv_usec,
          usage.ru_maxrss, usage.ru_minflt, calls);
  return 0;
}
