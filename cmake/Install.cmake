# Installs the window library for other programs, as the package textwin:
#   lib/libtextwin-dialogs.a, -window, -screen,    the static libraries
#   -host, -pc
#   include/textwin/...                            the interface headers in their folders as in
#                                                  this tree: <textwin/textwin.h>, and the
#                                                  "textwin/window/window.h" and the rest it
#                                                  includes (include/ is the include path)
#   lib/cmake/textwin/                             the CMake package: textwin::textwin
#   lib/pkgconfig/textwin.pc                       the same for pkg-config
#   bin/textwin-demo                               the tour of the library (programs/demo/)
#   bin/textwin-box                                dialog boxes for shell scripts
#   share/man/man1/textwin-box.1                   (programs/textwin-box/), and its manual page
# A CMake program writes
#   find_package(textwin REQUIRED)
#   target_link_libraries(app PRIVATE textwin::textwin)   # or textwin::dialogs, ::window, ::host
# and every target brings the C++20 requirement with it.
include(GNUInstallDirs)

set(TEXTWIN_VERSION 1.0.0)
set(textwin_include_dir ${CMAKE_INSTALL_INCLUDEDIR})
set(textwin_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/textwin)
set(textwin_pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# The installed libraries in link order: each before the ones it needs.
set(textwin_libraries dialogs window screen host pc)

foreach(layer IN LISTS textwin_libraries)
  set_target_properties(${layer} PROPERTIES OUTPUT_NAME textwin-${layer})
endforeach()

install(TARGETS ${textwin_libraries} textwin
        EXPORT textwinTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${textwin_include_dir})

# The headers a program sees: textwin/textwin.h (the target textwin, textwin/CMakeLists.txt),
# those of the modelled PC, the screen, the window library, the dialogs and the session, and every
# header of this tree that they include (found when installing, so a new include needs no change
# here). They are the same on every system: no device's own header is among them, nor the
# platform layer (the reporter's services).
install(CODE "set(TEXTWIN_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(TEXTWIN_HEADER_DESTINATION \"${textwin_include_dir}\")
set(TEXTWIN_HEADER_ROOTS textwin/textwin.h textwin/pc/*.h textwin/screen/*.h textwin/window/*.h textwin/dialogs/*.h textwin/host/session.h)")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallHeaders.cmake)

install(EXPORT textwinTargets
        NAMESPACE textwin::
        DESTINATION ${textwin_package_dir})

include(CMakePackageConfigHelpers)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/textwinConfigVersion.cmake
                                 VERSION ${TEXTWIN_VERSION}
                                 COMPATIBILITY SameMajorVersion)
configure_file(${PROJECT_SOURCE_DIR}/cmake/textwinConfig.cmake.in
               ${PROJECT_BINARY_DIR}/textwinConfig.cmake @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/textwinConfig.cmake
              ${PROJECT_BINARY_DIR}/textwinConfigVersion.cmake
        DESTINATION ${textwin_package_dir})
# textwin-box's manual page, beside the program (programs/textwin-box/ installs it).
if(NOT WIN32 AND NOT EMSCRIPTEN)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/textwin-box.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
# The Windows package carries the toolchain file it was built with, for the programs built on it.
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake DESTINATION ${textwin_package_dir})
endif()

# textwin.pc finds the prefix from its own place, so the package works wherever it is
# installed (cmake --install --prefix) or moved.
file(RELATIVE_PATH TEXTWIN_PC_TO_PREFIX /prefix/${textwin_pkgconfig_dir} /prefix)
string(REGEX REPLACE "/$" "" TEXTWIN_PC_TO_PREFIX ${TEXTWIN_PC_TO_PREFIX})
list(TRANSFORM textwin_libraries PREPEND -ltextwin- OUTPUT_VARIABLE textwin_link_flags)
list(JOIN textwin_link_flags " " TEXTWIN_PC_LIBS)
# The libraries are static, so what they link against goes on the Libs line: a plain
# pkg-config --libs links a program.
# A Windows program links statically, as the toolchain file has it, so that it needs none of
# the cross compiler's DLLs.
set(TEXTWIN_PC_LIBS_PRIVATE "")
if(WIN32)
  set(TEXTWIN_PC_LIBS_PRIVATE "-static")
endif()
# A page's program compiles with exceptions and links with what a page needs
# (cmake/Browser.cmake) and the page's imports.
set(TEXTWIN_PC_CFLAGS "")
if(EMSCRIPTEN)
  set(TEXTWIN_PC_CFLAGS " -fexceptions")
  list(JOIN TEXTWIN_PAGE_LINK_OPTIONS " " page_flags)
  string(APPEND TEXTWIN_PC_LIBS
         " ${page_flags} --js-library \${prefix}/${CMAKE_INSTALL_DATADIR}/textwin/page_terminal.js")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/textwin.pc.in ${PROJECT_BINARY_DIR}/textwin.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/textwin.pc DESTINATION ${textwin_pkgconfig_dir})
