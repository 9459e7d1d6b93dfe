# The show as a static page: the program compiled to WebAssembly with
# Emscripten and run in a worker, beside the page, its scripts and xterm.js, in
# one folder that any static web server can host, that plays opened from disk
# too, and that fetches nothing, from elsewhere or from itself.
set(ENTREVERS_PAGE_DIR ${PROJECT_BINARY_DIR}/page CACHE PATH "Where the page's folder is laid out")

set(xterm_dir ${PROJECT_SOURCE_DIR}/node_modules/@xterm/xterm)
set(esbuild ${PROJECT_SOURCE_DIR}/node_modules/.bin/esbuild)
if(NOT EXISTS ${xterm_dir}/lib/xterm.mjs OR NOT EXISTS ${esbuild})
    message(FATAL_ERROR "xterm.js or esbuild is missing from ${PROJECT_SOURCE_DIR}/node_modules: run npm ci there")
endif()

# The browsers, from package.json's one list of them (tools/browsers.mjs, docs/web.md):
# the bundles are built for `runs`, older than those that play the show, back to the
# first that ran both WebAssembly and ES2017's syntax, so that an older browser still
# runs the page's script, which says why it cannot play. esbuild rewrites what is
# newer (?., ??, ??= and the rest), in xterm.js too; the web build's check reads the
# scripts as ES2017. Built for today's browsers alone, xterm.js was 1.9 KB smaller
# gzipped (xterm.js 6.0.0, esbuild 0.25.9, 24 December 2026). Emscripten is told `plays`. Read again whenever package.json changes.
find_program(ENTREVERS_NODE node REQUIRED)
execute_process(COMMAND ${ENTREVERS_NODE} ${PROJECT_SOURCE_DIR}/tools/browsers.mjs cmake
    OUTPUT_VARIABLE browsers RESULT_VARIABLE browsers_failed)
if(browsers_failed OR NOT browsers MATCHES "entrevers_bundle_target=([^\n]+)\nentrevers_emscripten_browsers=([^\n]+)")
    message(FATAL_ERROR "tools/browsers.mjs could not read package.json's browsers (run npm ci): ${browsers}")
endif()
set(bundle_target --target=${CMAKE_MATCH_1})
set(emscripten_browsers ${CMAKE_MATCH_2})
message(STATUS "The page's bundles are built for ${CMAKE_MATCH_1}; Emscripten is told ${emscripten_browsers}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/package.json)

# xterm.js's ES module build, smaller than its UMD one, as a classic script that
# defines `xterm`: a page opened from disk loads no module script.
add_custom_command(OUTPUT ${ENTREVERS_PAGE_DIR}/xterm.js
    COMMAND ${esbuild} ${xterm_dir}/lib/xterm.mjs --bundle --format=iife --global-name=xterm --minify ${bundle_target}
            --legal-comments=inline --log-level=warning --outfile=${ENTREVERS_PAGE_DIR}/xterm.js
    DEPENDS ${xterm_dir}/lib/xterm.mjs ${PROJECT_SOURCE_DIR}/package.json
    VERBATIM)

# The page's own scripts, ES modules (web/page.js imports the others), bundled
# the same way into one classic page.js. From the sources' folder, so that the
# paths that esbuild notes in it are the same wherever they are.
set(page_modules page.js fit.js host.js lifecycle.js load.js loop.js narration.js program.js sight.js terminal-input.js
                 text-spacing.js too-old.js visitor-pause.js wake-lock.js word-room.js)
list(TRANSFORM page_modules PREPEND ${PROJECT_SOURCE_DIR}/web/)
add_custom_command(OUTPUT ${ENTREVERS_PAGE_DIR}/page.js
    COMMAND ${esbuild} web/page.js --bundle --format=iife ${bundle_target} --log-level=warning
            --outfile=${ENTREVERS_PAGE_DIR}/page.js
    DEPENDS ${page_modules} ${PROJECT_SOURCE_DIR}/package.json
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)

set(program_dir ${PROJECT_BINARY_DIR}/program)
set_target_properties(entrevers PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${program_dir} SUFFIX .js)
target_link_options(entrevers PRIVATE
    # A factory, createEntrevers(), that makes the one instance of a worker;
    # the worker calls main itself.
    -sMODULARIZE -sEXPORT_NAME=createEntrevers -sINVOKE_RUN=0 -sEXPORTED_RUNTIME_METHODS=ccall
    -sENVIRONMENT=worker -sFILESYSTEM=0
    # The browsers that play the show. This Emscripten (3.1.6) emits the same glue
    # and WebAssembly for them as for its own, older, defaults.
    ${emscripten_browsers}
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/stdout.js"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/pause.js")
set_property(TARGET entrevers APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/web/stdout.js ${PROJECT_SOURCE_DIR}/web/pause.js ${PROJECT_SOURCE_DIR}/package.json)

# The program's code, the worker's and its WebAssembly in one classic script.
add_custom_command(OUTPUT ${ENTREVERS_PAGE_DIR}/entrevers.js
    COMMAND ${CMAKE_COMMAND} -DGLUE=${program_dir}/entrevers.js -DWASM=${program_dir}/entrevers.wasm
            -DWORKER=${PROJECT_SOURCE_DIR}/web/worker.js -DOUTPUT=${ENTREVERS_PAGE_DIR}/entrevers.js
            -P ${PROJECT_SOURCE_DIR}/cmake/embed-program.cmake
    DEPENDS entrevers ${PROJECT_SOURCE_DIR}/web/worker.js ${PROJECT_SOURCE_DIR}/cmake/embed-program.cmake
    VERBATIM)

# Emscripten's tools run under node and need Debian's JavaScript modules, which
# a node from elsewhere does not look for.
set_target_properties(entrevers PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs:$ENV{NODE_PATH}")

# The licences of what the folder holds: the project's, and the notices of
# xterm.js, Emscripten's runtime and the musl C library compiled into the program.
configure_file(LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt COPYONLY)
file(READ ${xterm_dir}/package.json xterm_package)
string(JSON xterm_version GET "${xterm_package}" version)
file(READ ${xterm_dir}/LICENSE xterm_licence)
file(STRINGS ${EMSCRIPTEN_ROOT_PATH}/emscripten-version.txt emscripten_version LIMIT_COUNT 1)
string(REPLACE "\"" "" emscripten_version "${emscripten_version}")
file(READ ${PROJECT_SOURCE_DIR}/web/emscripten-licence.txt emscripten_licence)
set(musl_copyright ${EMSCRIPTEN_ROOT_PATH}/system/lib/libc/musl/COPYRIGHT)
file(READ ${musl_copyright} musl_licence)
configure_file(web/THIRD-PARTY-NOTICES.txt.in ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${xterm_dir}/package.json ${xterm_dir}/LICENSE ${PROJECT_SOURCE_DIR}/web/emscripten-licence.txt ${musl_copyright})

set(page_files
    ${PROJECT_SOURCE_DIR}/web/index.html
    ${PROJECT_SOURCE_DIR}/web/embed.html
    ${PROJECT_SOURCE_DIR}/web/page.css
    ${PROJECT_SOURCE_DIR}/web/embed.css
    ${xterm_dir}/css/xterm.css
    ${PROJECT_BINARY_DIR}/LICENSE.txt
    ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
set(copied_page_files)
foreach(file IN LISTS page_files)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${ENTREVERS_PAGE_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${ENTREVERS_PAGE_DIR}/${name}
        DEPENDS ${file} VERBATIM)
    list(APPEND copied_page_files ${ENTREVERS_PAGE_DIR}/${name})
endforeach()
add_custom_target(entrevers_page ALL
    DEPENDS ${copied_page_files} ${ENTREVERS_PAGE_DIR}/page.js ${ENTREVERS_PAGE_DIR}/entrevers.js
            ${ENTREVERS_PAGE_DIR}/xterm.js)

# One zip to host: the folder's files, in one folder named like the zip.
install(FILES ${copied_page_files} ${ENTREVERS_PAGE_DIR}/page.js ${ENTREVERS_PAGE_DIR}/entrevers.js
              ${ENTREVERS_PAGE_DIR}/xterm.js DESTINATION .)
set(CPACK_PACKAGE_NAME entrevers)
set(CPACK_PACKAGE_FILE_NAME entrevers-${PROJECT_VERSION}-web)
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/sort-zip.cmake)
include(CPack)
