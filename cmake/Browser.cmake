# The WebAssembly build, with emscripten's toolchain (the preset "wasm"): the library and the
# programs for web pages (web/). Exceptions are compiled in everywhere (emscripten leaves
# them out by default), so that the typed interface's errors can be caught; the host library
# brings the link options a page's program needs (host/browser/CMakeLists.txt), and
# textwin.pc has them too (cmake/Install.cmake).
add_compile_options(-fexceptions)

# What a program's link needs for a page (beside the page's imports, host/browser/
# page_terminal.js): exceptions; Asyncify, so that the frame pause and the key waits suspend
# the program and give the browser its event loop (the page's wait is one of its imports, and
# the program's stack is saved in ASYNCIFY_STACK_SIZE bytes); a module the page starts
# (TextwinProgram, web/textwin-page.js); and the runtime ended with the program, so that the
# page hears the status.
set(TEXTWIN_PAGE_LINK_OPTIONS
    -fexceptions
    -sASYNCIFY
    -sASYNCIFY_IMPORTS=textwin_page_wait
    -sASYNCIFY_STACK_SIZE=65536
    -sMODULARIZE
    -sEXPORT_NAME=TextwinProgram
    -sEXIT_RUNTIME
    -sENVIRONMENT=web)

# emscripten's optimiser runs node with the JavaScript modules of Debian's node packages
# (/usr/share/nodejs), where a node from elsewhere does not look: every link is told.
set(node_path /usr/share/nodejs)
if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
  string(APPEND node_path ":$ENV{NODE_PATH}")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${node_path})

# The terminal component of the pages: @xterm/xterm, pinned in web/package-lock.json and
# installed by `npm ci --prefix web` (scripts/wasm-test.sh runs it).
set(TEXTWIN_XTERM_DIR ${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/xterm
    CACHE PATH "The @xterm/xterm package the pages load")
if(NOT EXISTS ${TEXTWIN_XTERM_DIR}/lib/xterm.js)
  message(FATAL_ERROR "The pages need @xterm/xterm in ${TEXTWIN_XTERM_DIR}: run "
                      "`npm ci --prefix web` first, or set TEXTWIN_XTERM_DIR")
endif()
# Its Unicode 11 widths (@xterm/addon-unicode11, pinned beside it): emoji over two cells, as the
# library lays them out.
set(TEXTWIN_XTERM_UNICODE11_DIR ${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/addon-unicode11
    CACHE PATH "The @xterm/addon-unicode11 package the pages load")
if(NOT EXISTS ${TEXTWIN_XTERM_UNICODE11_DIR}/lib/addon-unicode11.js)
  message(FATAL_ERROR "The pages need @xterm/addon-unicode11 in ${TEXTWIN_XTERM_UNICODE11_DIR}: "
                      "run `npm ci --prefix web` first, or set TEXTWIN_XTERM_UNICODE11_DIR")
endif()
