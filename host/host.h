// The outside world: the terminal (renderer, key decoder, tty lifecycle), files, program
// start, the fatal stop and signals.
#pragma once
