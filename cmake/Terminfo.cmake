# The terminal device reads TERM's terminfo entry through the system's terminfo library
# (ncurses' tinfo, Debian's libncurses-dev). AUTO uses it where pkg-config finds it, ON requires
# it (the development presets), OFF leaves it out; without it the device takes every terminal
# for an xterm-like one (bce, ech, 16 colours). Linked by name (-ltinfo), so that a static
# program takes the static library. Sets TEXTWIN_HAVE_TERMINFO and links `target` with it,
# compiling `source` (the one file that includes the library's header) against it.
function(textwin_use_terminfo target source)
  set(TEXTWIN_TERMINFO AUTO CACHE STRING "Read TERM's terminfo entry through libtinfo: AUTO, ON or OFF")
  set_property(CACHE TEXTWIN_TERMINFO PROPERTY STRINGS AUTO ON OFF)
  set(found OFF)
  if(NOT TEXTWIN_TERMINFO STREQUAL "OFF")
    if(TEXTWIN_TERMINFO STREQUAL "ON")
      find_package(PkgConfig REQUIRED)
      pkg_check_modules(TINFO REQUIRED tinfo)
    else()
      find_package(PkgConfig QUIET)
      if(PkgConfig_FOUND)
        pkg_check_modules(TINFO QUIET tinfo)
      endif()
    endif()
    set(found ${TINFO_FOUND})
  endif()
  if(found)
    target_link_libraries(${target} PRIVATE ${TINFO_LIBRARIES})
    set(tinfo_dirs ${TINFO_LIBRARY_DIRS})
    list(REMOVE_ITEM tinfo_dirs ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
    if(tinfo_dirs)
      target_link_directories(${target} PUBLIC ${tinfo_dirs})
    endif()
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
      INCLUDE_DIRECTORIES "${TINFO_INCLUDE_DIRS}" COMPILE_OPTIONS "${TINFO_CFLAGS_OTHER}"
      COMPILE_DEFINITIONS TEXTWIN_HAVE_TERMINFO)
  else()
    message(STATUS "textwin: built without the terminfo library (pkg-config tinfo): every "
                   "terminal is taken for an xterm-like one (bce, ech, 16 colours)")
  endif()
  set(TEXTWIN_HAVE_TERMINFO ${found} CACHE INTERNAL "the terminal device reads terminfo")
  # What a program linking the static libraries needs for it (textwin.pc's Libs): its folder
  # where that is not one the linker searches anyway, and its name.
  set(link_flags)
  if(found)
    list(TRANSFORM tinfo_dirs PREPEND -L OUTPUT_VARIABLE link_flags)
    list(TRANSFORM TINFO_LIBRARIES PREPEND -l OUTPUT_VARIABLE names)
    list(APPEND link_flags ${names})
  endif()
  set(TEXTWIN_TERMINFO_LDFLAGS "${link_flags}" CACHE INTERNAL "the terminfo library's link flags")
endfunction()
