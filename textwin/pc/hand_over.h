// What the machine's owner asks of whoever mirrors the machine when the program hands the
// display over: to give it back before another program starts in this process's place, to take
// it back when that start failed, and to drop the keys it holds before a fatal stop waits for
// its key. The platform's program start and fatal stop call it; the host's mirror provides it.
#pragma once

namespace textwin::pc {

class HandOver {
 public:
  // The last moment before another program starts: the display as found.
  virtual void BeforeStart() = 0;
  // The start failed and this process carries on: the display taken back.
  virtual void AfterFailedStart() = 0;
  // Drops keys the display holds that the machine has not taken.
  virtual void FlushInput() = 0;

 protected:
  ~HandOver() = default;
};

}  // namespace textwin::pc
