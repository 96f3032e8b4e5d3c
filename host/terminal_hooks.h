// What the platform operations ask of the terminal: to give it back before another program
// starts in this process's place, to take it back when that start failed, and to drop the
// input it holds before a fatal stop waits for its key. The terminal host provides them.
#pragma once

namespace host {

class TerminalHooks {
 public:
  // The last moment before another program starts: the terminal as found.
  virtual void BeforeStart() = 0;
  // The start failed and this process carries on: the terminal taken back.
  virtual void AfterFailedStart() = 0;
  // Drops keys the terminal holds that the machine has not taken.
  virtual void FlushInput() = 0;

 protected:
  ~TerminalHooks() = default;
};

}  // namespace host
