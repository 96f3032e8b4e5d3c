# The Windows build carries the programs its tests run under wine (tests/wine/): the stand-in
# main application, a program that ends its session in each way a program can end, one that
# puts mouse and key events into its own console's input and writes down the events its session
# gets, and one that runs another and says whether it left the console as it found it.
add_executable(rb_stand_in tests/support/rb_stand_in.cpp)
add_executable(session_exits tests/support/session_exits.cpp)
target_link_libraries(session_exits PRIVATE window host)
add_executable(console_input tests/support/console_input.cpp)
target_link_libraries(console_input PRIVATE window host)
add_executable(console_found tests/support/console_found.cpp)
# One that writes characters beyond the code page and wide ones through the typed calls and
# writes down the console's cells as it reads them back.
add_executable(console_plane tests/support/console_plane.cpp)
target_link_libraries(console_plane PRIVATE window host)
