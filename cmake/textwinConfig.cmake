# The package textwin (cmake/Install.cmake): the targets textwin::textwin (everything),
# textwin::window, textwin::screen, textwin::pc and textwin::host. Whatever the libraries need
# from the system is found here, before the targets are read.
include("${CMAKE_CURRENT_LIST_DIR}/textwinTargets.cmake")
