# Read by cpack before it builds or installs anything. The changelog's newest entry
# names the version of a Debian package, so a package must not contradict it: stop at
# once, with one line that says what to add.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

file(STRINGS "${CPACK_UXA_PACKAGING_DIR}/changelog" newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog has no entry for ${CPACK_PACKAGE_NAME} "
                        "${CPACK_PACKAGE_VERSION} at its top")
endif()
