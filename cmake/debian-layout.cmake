# Run by CPack on the Debian package's staging tree, to lay it out as Debian
# ships a small game: the program in usr/games, stripped as dh_strip does, the
# manual pages compressed, the copyright file and the changelog in the doc folder,
# and the modes Debian gives them.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${usr}/bin/entrevers")
    message(FATAL_ERROR "no usr/bin/entrevers in ${usr}")
endif()

file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/entrevers" "${usr}/games/entrevers")
file(GLOB left_in_bin "${usr}/bin/*")
if(left_in_bin)
    message(FATAL_ERROR "usr/bin holds more than the program: ${left_in_bin}")
endif()
file(REMOVE_RECURSE "${usr}/bin")
execute_process(
    COMMAND "${CPACK_ENTREVERS_STRIP}" --remove-section=.comment --remove-section=.note
            --strip-unneeded "${usr}/games/entrevers"
    COMMAND_ERROR_IS_FATAL ANY)

# A cross-built program's dependencies, from the shlibs and symbols of the cross
# compiler's libraries, which name either the target's package with its
# architecture (libc6-arm64-cross: libc6:arm64) or the cross package itself
# (libgcc-s1-armhf-cross): as the target's packages, libc6 and libgcc-s1.
if(CPACK_ENTREVERS_CROSS_LIBRARIES)
    set(shlibdeps_dir "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
    file(REMOVE_RECURSE "${shlibdeps_dir}")
    file(MAKE_DIRECTORY "${shlibdeps_dir}/debian")
    file(TOUCH "${shlibdeps_dir}/debian/control")
    execute_process(
        COMMAND dpkg-shlibdeps -O "-l${CPACK_ENTREVERS_CROSS_LIBRARIES}" "${usr}/games/entrevers"
        WORKING_DIRECTORY "${shlibdeps_dir}"
        OUTPUT_VARIABLE shlibdeps OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${shlibdeps_dir}")
    string(REGEX REPLACE "^shlibs:Depends=" "" depends "${shlibdeps}")
    string(REPLACE ":${CPACK_ENTREVERS_CROSS_ARCHITECTURE}" "" depends "${depends}")
    string(REPLACE "-${CPACK_ENTREVERS_CROSS_ARCHITECTURE}-cross" "" depends "${depends}")
    if(NOT depends MATCHES "^libc6 \\(>= ")
        message(FATAL_ERROR "no dependency on the C library from dpkg-shlibdeps: '${shlibdeps}'")
    endif()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
endif()

file(GLOB_RECURSE pages "${usr}/share/man/man*/*.[1-9]")
foreach(page IN LISTS pages)
    execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(doc "${usr}/share/doc/entrevers")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_ENTREVERS_DEBIAN_DIR}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_ENTREVERS_DEBIAN_DIR}/changelog" "${doc}/changelog")
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)

# Modes as Debian ships them, whatever the umask of the build: directories and
# the program 0755, every other file 0644.
set(executable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${usr}/*")
foreach(entry IN LISTS entries ITEMS "${usr}")
    if(IS_DIRECTORY "${entry}" OR entry STREQUAL "${usr}/games/entrevers")
        file(CHMOD "${entry}" PERMISSIONS ${executable})
    else()
        file(CHMOD "${entry}" PERMISSIONS ${readable})
    endif()
endforeach()
