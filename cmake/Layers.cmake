# One static library per layer, from the sources its folder's CMakeLists.txt names:
#   textwin_add_layer(NAME SOURCES file.cpp ... [LINKS layer ...])
# Whoever uses a layer, in this tree or through the installed package, builds as C++20 and
# includes its headers as "folder/name.h" from the top of the tree.
function(textwin_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;LINKS")
  if(NOT layer_SOURCES)
    message(FATAL_ERROR "layer ${name} names no sources")
  endif()
  add_library(${name} STATIC ${layer_SOURCES})
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_link_libraries(${name} PUBLIC ${layer_LINKS})
endfunction()
