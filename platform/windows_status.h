// The Windows form of the status map: a Windows error code (GetLastError) as the status that
// files and program start share on every system (platform/status.h); and names as the system's
// wide calls take them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// The status a Windows error code from opening, reading or deleting a file, or from starting a
// program, stands for (the codes without their ERROR_ prefix):
//   0 (SUCCESS)                                                   -> kOk
//   FILE_NOT_FOUND, PATH_NOT_FOUND, INVALID_NAME, BAD_PATHNAME,
//   FILENAME_EXCED_RANGE, INVALID_DRIVE, BAD_NETPATH, BAD_NET_NAME -> kNotFound
//   ACCESS_DENIED, SHARING_VIOLATION, LOCK_VIOLATION, WRITE_PROTECT,
//   DIRECTORY, CANT_ACCESS_FILE                                  -> kAccessDenied
//   TOO_MANY_OPEN_FILES                                           -> kTooManyFiles
//   NOT_ENOUGH_MEMORY, OUTOFMEMORY, COMMITMENT_LIMIT              -> kNoMemory
//   BAD_EXE_FORMAT, BAD_FORMAT, INVALID_EXE_SIGNATURE, EXE_MARKED_INVALID,
//   EXE_MACHINE_TYPE_MISMATCH, INVALID_MODULETYPE, INVALID_ORDINAL,
//   INVALID_STARTING_CODESEG, INVALID_STACKSEG, INVALID_SEGMENT_NUMBER,
//   ITERATED_DATA_EXCEEDS_64k, RELOC_CHAIN_XEEDS_SEGLIM, INFLOOP_IN_RELOC_CHAIN,
//   CHILD_NOT_COMPLETE                                            -> kBadFormat
//   BAD_ENVIRONMENT                                               -> kBadEnvironment
//   anything else (a read error, say)                             -> kOtherError
OsStatus StatusForWindowsError(uint32_t error);

// The status of the calling thread's last error, its code kept in OsResult::error.
OsResult LastWindowsError();

// UTF-8 as UTF-16 (textwin/pc/utf8.h), for the system's wide calls.
std::wstring Widen(std::string_view utf8);

}  // namespace platform
