# Makes the release's downloads, each in a build of its own: the Debian packages
# for the build machine (the release preset) and for ARM boards (arm64, armhf),
# the Windows zip (windows) and the page's zip (web), then lays them out in one
# folder beside a SHA256SUMS that `sha256sum -c` reads.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DDIST_DIR=... -P make-dist.cmake
# Their time is SOURCE_DATE_EPOCH when it is set; else the last commit's, in a
# git checkout; else the date of the version in the Debian changelog. It is never
# the build's. Locale and umask are fixed, and the zips' times are written in UTC
# (sort-zip.cmake), so that nothing of the builder's shows.
# The Debian packages that the release needs, named here once: docs/packaging.md lists
# them and tools/install-test-dependencies installs them (Docs.NameTheReleasesDebianPackagesOnce).
set(release_packages cmake make g++ g++-mingw-w64-x86-64 g++-aarch64-linux-gnu g++-arm-linux-gnueabihf
                     emscripten dpkg-dev file zip nodejs npm)
string(JOIN " " release_packages_line ${release_packages})
foreach(tool cpack dpkg-parsechangelog dpkg-shlibdeps file zip)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        message(FATAL_ERROR "${tool} is missing: apt-get install ${release_packages_line}")
    endif()
endforeach()
foreach(variable SOURCE_DIR WORK_DIR DIST_DIR)
    if(NOT ${variable})
        message(FATAL_ERROR "make-dist.cmake needs -D${variable}=...")
    endif()
endforeach()

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(epoch_from "SOURCE_DATE_EPOCH")
elseif(EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(epoch_from "the last commit")
else()
    execute_process(COMMAND dpkg-parsechangelog -l "${SOURCE_DIR}/packaging/deb/changelog" -S Timestamp
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(epoch_from "the version's date in packaging/deb/changelog")
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no time for the release from ${epoch_from}: '${epoch}'")
endif()
message(STATUS "The release's time: ${epoch}, from ${epoch_from}")
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
set(ENV{LC_ALL} C.UTF-8)
unset(ENV{LANGUAGE})

cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
# Under umask 022, as dpkg-buildpackage runs: the files that CPack makes, and
# the modes it packs of them, are then the same for every builder.
function(run)
    execute_process(COMMAND sh -c "umask 022 && exec \"$@\"" sh ${ARGN}
                    WORKING_DIRECTORY "${SOURCE_DIR}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# make(NAME PRESET GENERATOR PACKAGE [CONFIGURE_ARGUMENT...]): builds PRESET in
# WORK_DIR/NAME and packages it with CPack's GENERATOR into PACKAGE, which it copies.
function(make name preset generator package)
    set(build "${WORK_DIR}/${name}")
    run(${CMAKE_COMMAND} --preset ${preset} -B "${build}" ${ARGN})
    run(${CMAKE_COMMAND} --build "${build}" --parallel ${jobs})
    file(REMOVE_RECURSE "${build}/packages")
    run(cpack -G ${generator} --config "${build}/CPackConfig.cmake" -B "${build}/packages")
    if(NOT EXISTS "${build}/packages/${package}")
        message(FATAL_ERROR "CPack made no ${package} in ${build}/packages")
    endif()
    file(COPY "${build}/packages/${package}" DESTINATION "${DIST_DIR}")
endfunction()

file(STRINGS "${SOURCE_DIR}/CMakeLists.txt" project_line REGEX "^project\\(entrevers VERSION ")
string(REGEX REPLACE ".* VERSION ([0-9.]+) .*" "\\1" version "${project_line}")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

file(REMOVE_RECURSE "${DIST_DIR}")
file(MAKE_DIRECTORY "${DIST_DIR}")
set(packages "")
make(linux release DEB entrevers_${version}_${architecture}.deb)
list(APPEND packages entrevers_${version}_${architecture}.deb)
# The ARM boards' packages, each cross-built, unless the build machine is one of them.
foreach(board arm64 armhf)
    if(NOT board STREQUAL architecture)
        make(${board} ${board} DEB entrevers_${version}_${board}.deb)
        list(APPEND packages entrevers_${version}_${board}.deb)
    endif()
endforeach()
make(windows windows ZIP entrevers-${version}-win64.zip)
make(web web ZIP entrevers-${version}-web.zip "-DENTREVERS_PAGE_DIR=${WORK_DIR}/web/page")
list(APPEND packages entrevers-${version}-web.zip entrevers-${version}-win64.zip)

set(sums "")
list(SORT packages)
foreach(package IN LISTS packages)
    file(SHA256 "${DIST_DIR}/${package}" sum)
    string(APPEND sums "${sum}  ${package}\n")
endforeach()
file(WRITE "${DIST_DIR}/SHA256SUMS" "${sums}")
message(STATUS "The release is in ${DIST_DIR}:\n${sums}")
