# The show as a static page: the program compiled to WebAssembly with
# Emscripten, beside the page, its script and xterm.js, in one folder that any
# static web server can host and that fetches nothing from elsewhere.
set(ENTREVERS_PAGE_DIR ${PROJECT_BINARY_DIR}/page CACHE PATH "Where the page's folder is laid out")

set(xterm_dir ${PROJECT_SOURCE_DIR}/node_modules/@xterm/xterm)
if(NOT EXISTS ${xterm_dir}/lib/xterm.js)
    message(FATAL_ERROR "xterm.js is missing from ${xterm_dir}: run npm ci in ${PROJECT_SOURCE_DIR}")
endif()

set_target_properties(entrevers PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ENTREVERS_PAGE_DIR} SUFFIX .js)
target_link_options(entrevers PRIVATE
    # Pauses hand control back to the browser; no indirect call leads to one.
    -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT
    # A factory, createEntrevers(), that makes a fresh instance for every play;
    # the page calls main itself.
    -sMODULARIZE -sEXPORT_NAME=createEntrevers -sINVOKE_RUN=0 -sEXPORTED_RUNTIME_METHODS=ccall
    -sENVIRONMENT=web -sFILESYSTEM=0
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/stdout.js")
set_property(TARGET entrevers APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/stdout.js)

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
    ${PROJECT_SOURCE_DIR}/web/page.css
    ${PROJECT_SOURCE_DIR}/web/page.js
    ${PROJECT_SOURCE_DIR}/web/narration.js
    ${xterm_dir}/lib/xterm.js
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
add_custom_target(entrevers_page ALL DEPENDS ${copied_page_files})

# One zip to host: the folder's files, in one folder named like the zip.
install(FILES ${copied_page_files} ${ENTREVERS_PAGE_DIR}/entrevers.js ${ENTREVERS_PAGE_DIR}/entrevers.wasm
        DESTINATION .)
set(CPACK_PACKAGE_NAME entrevers)
set(CPACK_PACKAGE_FILE_NAME entrevers-${PROJECT_VERSION}-web)
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
