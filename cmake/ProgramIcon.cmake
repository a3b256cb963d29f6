# The program's icon, drawn once as app/icon/tarnwhistle.svg and rendered at build time with
# rsvg-convert (Debian: librsvg2-bin) to the sizes that Windows and the Linux desktops use.
#
#   tarnwhistle_program_icon(<executable target>)
#
# compiles the renderings into the target as Qt resources under ":/icon/" (the window's icon),
# and on Windows also packs them into an .ico with icotool (Debian: icoutils) for the executable's
# resources (TARNWHISTLE_ICON_ICO). The PNGs stay in <build dir>/app/icon/ for the Debian package.

set(TARNWHISTLE_ICON_SVG ${PROJECT_SOURCE_DIR}/app/icon/tarnwhistle.svg)
set(TARNWHISTLE_ICON_SIZES 16 24 32 48 64 128 256)

function(tarnwhistle_program_icon target)
    find_program(TARNWHISTLE_RSVG_CONVERT rsvg-convert)
    find_program(TARNWHISTLE_ICOTOOL icotool)
    # A Windows machine seldom has them; the program is then built without its icon.
    if(NOT TARNWHISTLE_RSVG_CONVERT OR (WIN32 AND NOT TARNWHISTLE_ICOTOOL))
        message(WARNING "No rsvg-convert (Debian: librsvg2-bin) or, for Windows, icotool (Debian: "
                        "icoutils): the program is built without its icon")
        return()
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/icon)
    set(pngs)
    set(qrc_files)
    foreach(size ${TARNWHISTLE_ICON_SIZES})
        set(png ${dir}/tarnwhistle-${size}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${TARNWHISTLE_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
                ${TARNWHISTLE_ICON_SVG}
            DEPENDS ${TARNWHISTLE_ICON_SVG}
            VERBATIM)
        list(APPEND pngs ${png})
        string(APPEND qrc_files "    <file>tarnwhistle-${size}.png</file>\n")
    endforeach()

    set(qrc ${dir}/tarnwhistle_icon.qrc)
    file(WRITE ${qrc}.in "<RCC>\n  <qresource prefix=\"/icon\">\n${qrc_files}  </qresource>\n</RCC>\n")
    configure_file(${qrc}.in ${qrc} COPYONLY)
    set(resources ${dir}/qrc_tarnwhistle_icon.cpp)
    add_custom_command(OUTPUT ${resources}
        COMMAND Qt${TARNWHISTLE_QT_MAJOR}::rcc --name tarnwhistle_icon --output ${resources} ${qrc}
        DEPENDS ${qrc} ${pngs}
        VERBATIM)
    # Compiled into the executable itself, so its resources register before main without a call.
    target_sources(${target} PRIVATE ${resources})

    if(WIN32)
        # 256 pixels go in as PNG, as Windows Vista and later read them; the small sizes as bitmaps.
        list(FILTER pngs EXCLUDE REGEX "-256\\.png$")
        set(ico ${dir}/tarnwhistle.ico)
        add_custom_command(OUTPUT ${ico}
            COMMAND ${TARNWHISTLE_ICOTOOL} --create --output=${ico} ${pngs} --raw=${dir}/tarnwhistle-256.png
            DEPENDS ${pngs} ${dir}/tarnwhistle-256.png
            VERBATIM)
        set(TARNWHISTLE_ICON_ICO ${ico} PARENT_SCOPE)
    endif()
endfunction()
