// The main application's stand-in for the whole-run benchmark: starts and ends at once,
// writing nothing, so a run's figures are the reporter's own. Where it can, it is built
// without the C library (BENCH_STUB_BARE): its entry point ends the process with status 0
// at once, so the run is not charged for a C library's start-up that the stand-in does not
// need, only for the program start itself.
#if defined(BENCH_STUB_BARE) && defined(__x86_64__)
extern "C" [[noreturn]] __attribute__((naked)) void _start() {
  __asm__ volatile(
      "xor %edi, %edi\n\t"
      "mov $231, %eax\n\t"  // exit_group(0)
      "syscall\n\t"
      "hlt\n\t");
}
#elif defined(BENCH_STUB_BARE) && defined(__aarch64__)
extern "C" [[noreturn]] __attribute__((naked)) void _start() {
  __asm__ volatile(
      "mov x0, #0\n\t"
      "mov x8, #94\n\t"  // exit_group(0)
      "svc #0\n\t"
      "brk #0\n\t");
}
#else
int main() {
  return 0;
}
#endif
