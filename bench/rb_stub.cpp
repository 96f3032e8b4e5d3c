// The main application's stand-in for the whole-run benchmark: starts and ends at once,
// writing nothing, so a run's figures are the reporter's own.
int main() {
  return 0;
}
