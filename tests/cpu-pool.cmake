# The processor time that the tests share out, counted each time CTest reads the
# tests (tests/CMakeLists.txt includes this then), so that a tree configured on 15
# cores and run under `taskset -c 0,1`, or in a container with a CPU quota, shares
# out what it runs on.
# CTest reads the tests with no policy set.
cmake_policy(VERSION 3.25)

# entrevers_cores_under_quota(RESULT CORES CPU_MAX): CORES, or fewer if CPU_MAX, the
# text of a cgroup v2 cpu.max ("QUOTA PERIOD" in microseconds, "max PERIOD" for
# none), allows fewer: its quota over its period, rounded up; at least 1.
function(entrevers_cores_under_quota result cores cpu_max)
    if(cpu_max MATCHES "^([0-9]+) ([1-9][0-9]*)")
        math(EXPR quota_cores "(${CMAKE_MATCH_1} + ${CMAKE_MATCH_2} - 1) / ${CMAKE_MATCH_2}")
        if(quota_cores LESS cores)
            set(cores ${quota_cores})
        endif()
    endif()
    if(cores LESS 1)
        set(cores 1)
    endif()
    set(${result} ${cores} PARENT_SCOPE)
endfunction()

# entrevers_cores_in_cgroup(RESULT CORES CGROUP_ROOT PROC_CGROUP): CORES under every
# cpu.max from the process's own group up to CGROUP_ROOT, where cgroup v2 is
# mounted; PROC_CGROUP is the text of /proc/self/cgroup, whose "0::PATH" line names
# that group (there is none under cgroup v1 alone).
function(entrevers_cores_in_cgroup result cores cgroup_root proc_cgroup)
    if(proc_cgroup MATCHES "(^|\n)0::(/[^\n]*)")
        string(REGEX REPLACE "/$" "" group "${CMAKE_MATCH_2}")
        while(TRUE)
            if(EXISTS "${cgroup_root}${group}/cpu.max")
                file(READ "${cgroup_root}${group}/cpu.max" cpu_max)
                entrevers_cores_under_quota(cores ${cores} "${cpu_max}")
            endif()
            if(group STREQUAL "")
                break()
            endif()
            string(REGEX REPLACE "/[^/]*$" "" group "${group}")
        endwhile()
    endif()
    set(${result} ${cores} PARENT_SCOPE)
endfunction()

# entrevers_cores_here(RESULT): the cores that this process may run on (nproc counts
# taskset's and a container's cpuset; CMake's own count is every core of the
# machine), under its cgroup's CPU quota.
function(entrevers_cores_here result)
    execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE nproc_failed)
    if(nproc_failed OR NOT cores MATCHES "^[0-9]+$")
        cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
    endif()
    set(proc_cgroup "")
    if(EXISTS /proc/self/cgroup)
        file(READ /proc/self/cgroup proc_cgroup)
    endif()
    entrevers_cores_in_cgroup(cores ${cores} /sys/fs/cgroup "${proc_cgroup}")
    set(${result} ${cores} PARENT_SCOPE)
endfunction()

# entrevers_write_cpu_pool(FILE CORES): CTest's resource file, FILE, whose pool, `cpu`,
# holds 80 hundredths of each core (tests/CMakeLists.txt says why); the pool's size
# is set in entrevers_cpu_hundredths, where CTest reads the tests.
macro(entrevers_write_cpu_pool file cores)
    math(EXPR entrevers_cpu_hundredths "80 * ${cores}")
    file(WRITE ${file} "{\"version\": {\"major\": 1, \"minor\": 0}, "
                       "\"local\": [{\"cpu\": [{\"id\": \"0\", \"slots\": ${entrevers_cpu_hundredths}}]}]}\n")
endmacro()

# entrevers_take_cpu_share(HUNDREDTHS NAME...): the tests, already read, that keep
# that share of a core busy. A test that needs more than the pool takes it all, alone.
function(entrevers_take_cpu_share hundredths)
    if(hundredths GREATER entrevers_cpu_hundredths)
        set(hundredths ${entrevers_cpu_hundredths})
    endif()
    set_tests_properties(${ARGN} PROPERTIES RESOURCE_GROUPS cpu:${hundredths})
endfunction()
