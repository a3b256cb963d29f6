# Warnings for our own targets; TARNWHISTLE_WERROR turns them into errors (CI does).
function(tarnwhistle_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${TARNWHISTLE_WERROR}>:/WX>)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
            $<$<BOOL:${TARNWHISTLE_WERROR}>:-Werror>)
    endif()
endfunction()
