# The Windows build carries the programs its tests run under wine (tests/wine/): the stand-in
# main application, and a program that ends its session in each way a program can end.
add_executable(rb_stand_in tests/support/rb_stand_in.cpp)
add_executable(session_exits tests/support/session_exits.cpp)
target_link_libraries(session_exits PRIVATE window host)
