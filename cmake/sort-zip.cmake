# Run by CPack once it has made its packages. CPack adds a zip's files in the
# order the folder lists them, which differs from one file system to another,
# and records their owner: pack each zip again with Info-ZIP's zip, its files
# sorted by name, with their modes and times (as UTC) and nothing of who made it.
find_program(info_zip zip)
if(NOT info_zip)
    message(WARNING "zip is missing (apt-get install zip): the zips keep CPack's order and owners")
    return()
endif()
set(ENV{TZ} UTC)  # a zip keeps its entries' times in local time
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    if(NOT zip MATCHES "\\.zip$")
        continue()
    endif()
    set(unpacked "${zip}.unpacked")
    file(REMOVE_RECURSE "${unpacked}")
    file(ARCHIVE_EXTRACT INPUT "${zip}" DESTINATION "${unpacked}")
    file(GLOB_RECURSE entries RELATIVE "${unpacked}" "${unpacked}/*")
    list(SORT entries)
    file(REMOVE "${zip}")
    # -X: no owner and no extra times; -D: no entries for folders.
    execute_process(COMMAND "${info_zip}" -X -D -q "${zip}" ${entries}
                    WORKING_DIRECTORY "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${unpacked}")
endforeach()
