# Debian package of the game, made by CPack from the build tree:
#   cpack -G DEB --config build/CPackConfig.cmake   ->  build/uxa_VERSION_ARCH.deb
# The install rules put the program in bin/, which suits `cmake --install` for
# /usr/local or ~/.local; DebianStaging.cmake then gives the staged tree Debian's
# layout for games before it is packed.

# cpack runs scripts on the staged tree from 3.19 on; an older one would pack bin/.
if(CMAKE_VERSION VERSION_LESS 3.19)
    message(STATUS "The Debian package needs CMake 3.19 or later; cpack left unconfigured")
    return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME uxa)
set(CPACK_PACKAGE_VENDOR "The uxa developers")
set(CPACK_PACKAGE_CONTACT "uxa developers <uxa@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "patient arithmetic tutor for the console")
set(CPACK_PACKAGE_DESCRIPTION
"Uxa poses problems of whole numbers, decimals or fractions to one student at
a text console: addition, subtraction, multiplication, division or a mix of
the four, at a chosen level and with two to ten terms. Right answers earn
praise, wrong ones bring the problem back, and worked hints show a way to do
each problem by hand. Each round of ten questions ends with the percentage
correct and advice on the level to play next.

Beside the lessons, uxa keeps a practice record of every answer, prints a
progress report of a record, poses again in a review the missed problems
that are due, and prints worksheets with an answer key. In practice it
chooses by itself from the record what to practise: the number facts until
they are known by heart, then levels that move with each round.

It also serves the same tutor as web pages to a whole class: a page where
each child signs in and practises, and one where the teacher sees the class,
each pupil's report and worksheets.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps reads the libraries the binary itself links: with the server built, that
# is libssl3 too, for HTTPS, ICU's libicu72, for the pupils' names, and libzip4, for the
# records in one download; Boost's Beast and Asio are headers and need no package.

# The completion file is only loaded on demand by the bash-completion package.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Read by DebianChangelog.cmake and DebianStaging.cmake, which run inside cpack where
# only CPACK_ names exist.
set(CPACK_UXA_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(CPACK_UXA_STRIP ${CMAKE_STRIP})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStaging.cmake)

include(CPack)
