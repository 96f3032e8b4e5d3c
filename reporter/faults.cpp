/*
 * Maps each fault to its fixed message. The views point at string literals, so they stay valid for
 * the whole run and a caller may keep them.
 */
#include "reporter/reporter.h"

namespace reporter {

std::string_view FaultText(Fault fault) {
  switch (fault) {
    case Fault::kOutOfMemory:
      return "Out of memory";
    case Fault::kFileNotFound:
      return "File not found";
    case Fault::kInputPastEnd:
      return "Input past end of file";
    case Fault::kPathFileAccess:
      return "Path/File access error";
    case Fault::kTooManyFiles:
      return "Too many files";
    case Fault::kOverflow:
      return "Overflow";
    case Fault::kExecNoMemory:
      return "run-time error R6005 - not enough memory on exec";
    case Fault::kExecBadFormat:
      return "run-time error R6006 - bad format on exec";
    case Fault::kExecBadEnvironment:
      return "run-time error R6007 - bad environment on exec";
  }
  // Reached only by a value outside the cases above. Without a default label, compilers can warn
  // when a new Fault has no text.
  return "Unknown error";
}

}  // namespace reporter
