# Runs inside cpack after the install rules have filled the staging tree and before the
# package is made from it. Gives the tree the layout Debian expects of a game: the
# program in /usr/games, manual pages compressed, copyright and changelog in the
# package's documentation folder.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(MAKE_DIRECTORY "${usr}/games")
file(GLOB programs "${usr}/bin/*")
foreach(program IN LISTS programs)
    get_filename_component(name "${program}" NAME)
    file(RENAME "${program}" "${usr}/games/${name}")
    # cpack's strip keeps the compiler's notes; Debian drops them, as dh_strip does.
    execute_process(COMMAND "${CPACK_UXA_STRIP}" --remove-section=.comment
                            --remove-section=.note "${usr}/games/${name}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(REMOVE_RECURSE "${usr}/bin")

file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_UXA_PACKAGING_DIR}/copyright" DESTINATION "${doc}"
     FILE_PERMISSIONS ${file_mode})
file(COPY "${CPACK_UXA_PACKAGING_DIR}/changelog" DESTINATION "${doc}"
     FILE_PERMISSIONS ${file_mode})

# -n leaves the name and time out of the header, so the same input packs the same.
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE manual_pages "${usr}/share/man/*")
foreach(page IN LISTS manual_pages ITEMS "${doc}/changelog")
    execute_process(COMMAND "${GZIP}" -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Directories are made with the packager's umask; the package wants 0755 whatever it was.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
