// A pause that takes no processor time: the thread sleeps (platform/pause.cpp, POSIX and
// Windows), or in a web page the program is suspended and the browser runs meanwhile
// (platform/browser_pause.cpp).
#pragma once

namespace platform {

// Returns once ms milliseconds have passed, through interruptions.
void Pause(int ms);

}  // namespace platform
