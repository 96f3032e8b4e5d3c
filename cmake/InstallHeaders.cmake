# Part of cmake --install (see Install.cmake): installs the headers TEXTWIN_HEADER_ROOTS name
# (paths or globs relative to TEXTWIN_SOURCE_DIR) and every header of the tree they include,
# followed to the end, under TEXTWIN_HEADER_DESTINATION (relative to the prefix), each in the
# folder it has in the tree.
cmake_policy(VERSION 3.25)
set(pending)
foreach(root IN LISTS TEXTWIN_HEADER_ROOTS)
  file(GLOB matches RELATIVE ${TEXTWIN_SOURCE_DIR} ${TEXTWIN_SOURCE_DIR}/${root})
  if(NOT matches)
    message(FATAL_ERROR "textwin: no header matches ${root}")
  endif()
  list(APPEND pending ${matches})
endforeach()

set(headers)
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST headers)
    continue()
  endif()
  if(NOT EXISTS ${TEXTWIN_SOURCE_DIR}/${header})
    message(FATAL_ERROR "textwin: an installed header includes ${header}, which is not in the tree")
  endif()
  list(APPEND headers ${header})
  # The tree's own includes are "folder/name.h"; the system's use angle brackets.
  file(STRINGS ${TEXTWIN_SOURCE_DIR}/${header} includes REGEX "^#include \"[^\"/]+/[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    list(APPEND pending ${included})
  endforeach()
endwhile()

list(SORT headers)
foreach(header IN LISTS headers)
  get_filename_component(folder ${header} DIRECTORY)
  file(INSTALL DESTINATION ${CMAKE_INSTALL_PREFIX}/${TEXTWIN_HEADER_DESTINATION}/${folder}
       TYPE FILE FILES ${TEXTWIN_SOURCE_DIR}/${header})
endforeach()
