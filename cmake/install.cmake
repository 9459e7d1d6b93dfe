# Install rules and packages: on Windows a zip of the program, its licence and
# how to run it; elsewhere the program and its manual page, in section 6 (games
# and amusements), and a Debian package.
include(GNUInstallDirs)

if(WIN32)
    # Text files for Notepad: .txt names and CR LF line ends.
    configure_file(LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE WIN32)
    configure_file(docs/windows-readme.txt ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE WIN32)
    install(TARGETS entrevers RUNTIME DESTINATION .)
    install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
else()
    configure_file(docs/entrevers.6.in ${PROJECT_BINARY_DIR}/entrevers.6 @ONLY)
    install(TARGETS entrevers RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_BINARY_DIR}/entrevers.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

set(CPACK_PACKAGE_NAME entrevers)
set(CPACK_PACKAGE_VENDOR "entrevers developers")
set(CPACK_PACKAGE_CONTACT "entrevers developers <dev@entrevers.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "staged failed transport of a subject to another multiverse")
set(CPACK_PACKAGE_DESCRIPTION "A small console show, in French. It types its lines one byte at a
time, in colour, draws a progress bar that climbs to 98 %, then types a cascade
of red error messages and exits, about 53 seconds after it started. Nothing is
transported: the failure is part of the script.")
set(CPACK_STRIP_FILES ON)
# A zip's files in the order of their names, whatever the file system lists.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/sort-zip.cmake)

if(NOT WIN32)
    # The Debian package.
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The program moves to usr/games, beside its copyright and changelog; cmake --install keeps bin/.
    set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian-layout.cmake)
    set(CPACK_ENTREVERS_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/packaging/deb)
    set(CPACK_ENTREVERS_STRIP ${CMAKE_STRIP})
    if(ENTREVERS_DEBIAN_ARCHITECTURE)
        # Cross-built (cmake/aarch64-linux-gnu.cmake, cmake/arm-linux-gnueabihf.cmake):
        # the package is for the target's architecture, and its dependencies are
        # worked out from the target's libraries, in the cross compiler's folder,
        # not the build machine's (cmake/debian-layout.cmake).
        set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ENTREVERS_DEBIAN_ARCHITECTURE})
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
        set(CPACK_ENTREVERS_CROSS_ARCHITECTURE ${ENTREVERS_DEBIAN_ARCHITECTURE})
        set(CPACK_ENTREVERS_CROSS_LIBRARIES ${CMAKE_FIND_ROOT_PATH}/lib)
    endif()
endif()
include(CPack)
