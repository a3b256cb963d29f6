# Zips a folder so that the same files always give the same bytes: the members in name order, each
# with the same time stamp.
#   cmake -DFOLDER=<folder name> -DZIP=<zip file> [-DMTIME=<seconds since 1970>] -P ZipFolder.cmake
# run in the folder's parent. Without MTIME the time comes from SOURCE_DATE_EPOCH, else it is now.
# A zip stores local times: give TZ=UTC for the same bytes everywhere.
if(MTIME)
    set(ENV{SOURCE_DATE_EPOCH} ${MTIME})
endif()
string(TIMESTAMP stamp "%Y-%m-%d %H:%M:%S UTC" UTC)
file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE ${CMAKE_CURRENT_BINARY_DIR} ${FOLDER}/*)
list(SORT members)
file(REMOVE ${ZIP})
file(ARCHIVE_CREATE OUTPUT ${ZIP} PATHS ${members} FORMAT zip MTIME "${stamp}")
