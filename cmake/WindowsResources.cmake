# What Windows shows about the program (Explorer, Task Manager, the taskbar, SmartScreen): the icon,
# the version resource and the application manifest, compiled into the executable by windres.
#
#   tarnwhistle_windows_resources(<executable target> [<icon .ico>])

function(tarnwhistle_windows_resources target)
    set(ico ${ARGN})
    # "1.2d" as the four numbers of a Windows version: the letter counts as the third (a = 1).
    string(REGEX MATCH "^([0-9]+)\\.([0-9]+)([a-z]?)$" matched "${TARNWHISTLE_VERSION}")
    if(NOT matched)
        message(FATAL_ERROR "Version ${TARNWHISTLE_VERSION} is not <major>.<minor>[letter]")
    endif()
    set(letter_number 0)
    if(CMAKE_MATCH_3)
        string(FIND "abcdefghijklmnopqrstuvwxyz" "${CMAKE_MATCH_3}" letter_index)
        math(EXPR letter_number "${letter_index} + 1")
    endif()
    set(TARNWHISTLE_VERSION_NUMBERS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${letter_number},0")
    set(TARNWHISTLE_VERSION_DOTTED "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${letter_number}.0")
    # "2026 Morvantile and the Tarnwhistle contributors", as the licence names them.
    file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright_line REGEX "^Copyright \\(c\\) ")
    string(REGEX REPLACE "^Copyright \\(c\\) " "" TARNWHISTLE_COPYRIGHT "${copyright_line}")

    set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows-resources)
    # Qt's Windows platform also gives the program's windows the icon of this name.
    set(TARNWHISTLE_ICON_RESOURCE)
    if(ico)
        set(TARNWHISTLE_ICON_RESOURCE "IDI_ICON1 ICON \"${ico}\"")
    endif()
    set(TARNWHISTLE_MANIFEST_FILE ${dir}/tarnwhistle.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/app/windows/tarnwhistle.manifest.in ${TARNWHISTLE_MANIFEST_FILE} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/app/windows/tarnwhistle.rc.in ${dir}/tarnwhistle.rc @ONLY)
    target_sources(${target} PRIVATE ${dir}/tarnwhistle.rc)
    # windres reads the icon and the manifest; CMake does not see them in the .rc by itself.
    set_source_files_properties(${dir}/tarnwhistle.rc PROPERTIES OBJECT_DEPENDS "${ico};${TARNWHISTLE_MANIFEST_FILE}")
endfunction()
