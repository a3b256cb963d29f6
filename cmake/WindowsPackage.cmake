# The Windows program as a player gets it: a folder that holds the executable, every DLL it loads,
# the guides and the licences, ready to copy anywhere, and a zip of that folder.
#
#   tarnwhistle_windows_package(<executable target> <folder name> <zip name>)
#
# adds the target `windows_package`, which fills <build dir>/<folder name>/ afresh and writes
# <build dir>/<zip name> with the folder in it.

# The C++ runtime DLLs of the MinGW compiler that built the program. Qt's DLLs load the same
# ones, so there is a single runtime in the process. A cross compiler keeps them among its
# libraries; a MinGW on Windows keeps them beside itself.
function(tarnwhistle_mingw_runtime_dlls out_var)
    get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
    set(dlls)
    foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        # The compiler echoes the bare name back when it has no such file among its libraries.
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            set(path ${compiler_dir}/${name})
        endif()
        if(NOT EXISTS "${path}")
            message(FATAL_ERROR "No ${name} of ${CMAKE_CXX_COMPILER} to ship with the program")
        endif()
        get_filename_component(path "${path}" REALPATH)
        list(APPEND dlls "${path}")
    endforeach()
    set(${out_var} ${dlls} PARENT_SCOPE)
endfunction()

function(tarnwhistle_windows_package target folder_name zip_name)
    set(qt Qt${TARNWHISTLE_QT_MAJOR})
    set(folder ${CMAKE_BINARY_DIR}/${folder_name})
    set(beside_program
        $<TARGET_FILE:${target}>
        $<TARGET_FILE:${qt}::Core>
        $<TARGET_FILE:${qt}::Gui>
        $<TARGET_FILE:${qt}::Widgets>)
    set(strip_runtime_dlls)
    if(MINGW)
        tarnwhistle_mingw_runtime_dlls(runtime_dlls)
        list(APPEND beside_program ${runtime_dlls})
        # The compiler's runtime DLLs carry their debug symbols: about 25 MB, against 2 MB without.
        set(copies)
        foreach(dll ${runtime_dlls})
            get_filename_component(name ${dll} NAME)
            list(APPEND copies ${folder}/${name})
        endforeach()
        set(strip_runtime_dlls COMMAND ${CMAKE_STRIP} --strip-unneeded ${copies})
    endif()
    # Without the platform plugin Qt cannot open a window at all; the style plugin gives the
    # native look of the Windows version it runs on.
    set(platform_plugin $<TARGET_FILE:${qt}::QWindowsIntegrationPlugin>)
    set(style_plugin $<TARGET_FILE:${qt}::QWindowsVistaStylePlugin>)

    add_custom_target(windows_package
        COMMAND ${CMAKE_COMMAND} -E remove_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/platforms ${folder}/styles
        COMMAND ${CMAKE_COMMAND} -E copy ${beside_program} ${folder}
        ${strip_runtime_dlls}
        COMMAND ${CMAKE_COMMAND} -E copy ${platform_plugin} ${folder}/platforms
        COMMAND ${CMAKE_COMMAND} -E copy ${style_plugin} ${folder}/styles
        # The guides behind the window's two links, opened from here when they are there.
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/docs/tarnwhistle ${folder}/guides
        # The program's licence, and those of the Qt and compiler runtime DLLs beside it.
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${folder}/LICENSE.txt
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY-NOTICES.txt ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/packaging/windows/licenses ${folder}/licenses
        COMMAND ${CMAKE_COMMAND} -E remove -f ${zip_name}
        COMMAND ${CMAKE_COMMAND} -E tar cf ${zip_name} --format=zip ${folder_name}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        COMMENT "Packaging ${folder_name}/ and ${zip_name}"
        VERBATIM)
    add_dependencies(windows_package ${target})
endfunction()
