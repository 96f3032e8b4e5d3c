# Installs the window library for other programs: the static libraries pc, screen, window and
# host, their headers under include/textwin (so "window/window.h" and the rest resolve as in
# this tree) and the CMake package textwin. A program then writes
#   find_package(textwin REQUIRED)
#   target_link_libraries(app PRIVATE textwin::textwin)   # or textwin::window, textwin::host
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TEXTWIN_VERSION 1.0.0)
set(textwin_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/textwin)
set(textwin_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/textwin)

# The whole library in one target: the window stack and the terminal host to run it on.
add_library(textwin INTERFACE)
target_link_libraries(textwin INTERFACE window host)

install(TARGETS pc screen window host textwin
        EXPORT textwinTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${textwin_include_dir})

foreach(layer pc screen window host)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${layer}/
          DESTINATION ${textwin_include_dir}/${layer}
          FILES_MATCHING PATTERN "*.h")
endforeach()

install(EXPORT textwinTargets
        NAMESPACE textwin::
        DESTINATION ${textwin_package_dir})

file(WRITE ${PROJECT_BINARY_DIR}/textwinConfig.cmake
     "include(\"\${CMAKE_CURRENT_LIST_DIR}/textwinTargets.cmake\")\n")
write_basic_package_version_file(${PROJECT_BINARY_DIR}/textwinConfigVersion.cmake
                                 VERSION ${TEXTWIN_VERSION}
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/textwinConfig.cmake
              ${PROJECT_BINARY_DIR}/textwinConfigVersion.cmake
        DESTINATION ${textwin_package_dir})
