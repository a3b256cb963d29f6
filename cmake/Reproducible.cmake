# One commit gives the same binaries wherever and whenever it is built, so that a player can check
# a download against a build of their own: no build folder in what is compiled, and no link time in
# a Windows executable's header (which ld would otherwise stamp with the time of each link).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/= -fmacro-prefix-map=${PROJECT_BINARY_DIR}/=)
    # Debug information keeps its full paths, so that a debugger finds the sources from anywhere:
    # only a Release build, which has none (what the packages hold), maps them away.
    add_compile_options($<$<CONFIG:Release>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>
        $<$<CONFIG:Release>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>)
endif()
if(MINGW)
    add_link_options(-Wl,--no-insert-timestamp)
endif()
