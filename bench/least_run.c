/* The least work for the error reporter's whole run, the floor the whole-run benchmark
 * measures it against: a static C program that does what the reporter's run of one error
 * code does as the terminal and the files see it, with nothing computed.
 *
 *   least_run SCRIPT
 *
 * It reads and deletes ERROR.DAT, writes the script's bytes write by write (taking the
 * terminal into raw mode as the reporter does before the first write after the bell), waits
 * for one key where the script says so, gives the terminal its mode back and starts RB.EXE in
 * its place. SCRIPT is what the reporter sent, cut into its writes (bench/whole_run.py makes
 * it from the reporter's own output): records of one step byte, a 4-byte little-endian
 * length and that many bytes. The steps: 'w' write at once, 'p' write after a frame pause
 * (the reporter's pace: 10 ms from the pause before when the frame came within it, else from
 * now), 'k' write after the key. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum { kScriptMax = 1 << 20, kPauseNs = 10 * 1000 * 1000 };

static char script[kScriptMax];
extern char** environ;

static long long Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void SleepUntil(long long deadline) {
  const struct timespec until = {(time_t)(deadline / 1000000000LL),
                                 (long)(deadline % 1000000000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, 0) != 0) {
  }
}

static int WriteAll(const char* bytes, long size) {
  while (size > 0) {
    const ssize_t n = write(STDOUT_FILENO, bytes, (size_t)size);
    if (n <= 0) {
      return -1;
    }
    bytes += n;
    size -= n;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  const ssize_t size = fd >= 0 ? read(fd, script, sizeof script) : -1;
  if (size <= 0) {
    return 3;
  }
  close(fd);

  char error_dat[64];
  const int dat = open("ERROR.DAT", O_RDONLY | O_CLOEXEC);
  if (dat < 0 || read(dat, error_dat, sizeof error_dat) < 0) {
    return 4;
  }
  close(dat);
  unlink("ERROR.DAT");

  struct termios original;
  int taken = 0;
  long long deadline = 0;
  for (ssize_t at = 0; at + 5 <= size;) {
    const char step = script[at];
    const long length = (long)((unsigned char)script[at + 1] | (unsigned char)script[at + 2] << 8 |
                               (unsigned char)script[at + 3] << 16 |
                               (unsigned long)(unsigned char)script[at + 4] << 24);
    at += 5;
    if (step == 'p') {
      const long long now = Now();
      const long long since = now - deadline;
      deadline = (since >= 0 && since < kPauseNs ? deadline : now) + kPauseNs;
      SleepUntil(deadline);
    } else if (step == 'k') {
      char key[256];
      if (read(STDIN_FILENO, key, sizeof key) <= 0) {
        return 5;
      }
    }
    if (!taken && at > 5) {
      /* The first write after the bell takes the terminal, in the reporter's raw mode. */
      if (tcgetattr(STDOUT_FILENO, &original) != 0) {
        return 6;
      }
      struct termios raw = original;
      raw.c_iflag &= ~(tcflag_t)(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
      raw.c_oflag &= ~(tcflag_t)OPOST;
      raw.c_lflag &= ~(tcflag_t)(ECHO | ECHONL | ICANON | IEXTEN);
      raw.c_lflag |= ISIG;
      raw.c_cflag &= ~(tcflag_t)(CSIZE | PARENB);
      raw.c_cflag |= CS8;
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      tcsetattr(STDOUT_FILENO, TCSANOW, &raw);
      taken = 1;
    }
    if (WriteAll(script + at, length) != 0) {
      return 7;
    }
    at += length;
  }
  if (taken) {
    tcsetattr(STDOUT_FILENO, TCSANOW, &original);
  }
  char* const rb_argv[] = {"RB.EXE", 0};
  execve("./RB.EXE", rb_argv, environ);
  return 127;
}
