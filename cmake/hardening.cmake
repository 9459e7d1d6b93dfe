# The standard hardening of builds for Linux and other ELF systems: stack
# protector, fortified C library calls, position-independent executables and
# full RELRO. WebAssembly has none of these.
if(NOT WIN32 AND NOT MSVC AND NOT EMSCRIPTEN)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong
        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
