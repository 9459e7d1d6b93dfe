# The pool's count on hand-written cgroups: cmake -D WORK_DIR=DIR -P cpu-pool-test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/cpu-pool.cmake)
set(failures 0)
# expect_count(DESCRIPTION EXPECTED GOT)
function(expect_count description expected got)
    if(got EQUAL expected)
        message(STATUS "ok: ${description}: ${got}")
    else()
        message(STATUS "FAILED: ${description}: ${got}, not ${expected}")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    endif()
endfunction()

# One cpu.max: CORES|CPU_MAX|EXPECTED
foreach(case IN ITEMS "15|max 100000\n|15"
                      "15|200000 100000\n|2"
                      "15|150000 100000\n|2"
                      "15|250000 100000|3"
                      "15|50000 100000\n|1"
                      "15|1 100000\n|1"
                      "15|0 100000\n|1"
                      "4|1600000 100000\n|4"
                      "8|100000 50000\n|2"
                      "3||3"
                      "1|max 100000\n|1")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 cores)
    list(GET case 1 cpu_max)
    list(GET case 2 expected)
    entrevers_cores_under_quota(got ${cores} "${cpu_max}")
    string(STRIP "${cpu_max}" shown)
    expect_count("${cores} cores under cpu.max '${shown}'" ${expected} ${got})
endforeach()

# A tree of groups, the quota of an ancestor the lowest: /sys/fs/cgroup as a
# container or a systemd slice lays it out.
set(root ${WORK_DIR}/cgroup)
file(REMOVE_RECURSE ${root})
file(WRITE ${root}/machine.slice/cpu.max "300000 100000\n")
file(WRITE ${root}/machine.slice/box/cpu.max "max 100000\n")
file(WRITE ${root}/machine.slice/box/tests/cpu.max "max 100000\n")
file(WRITE ${root}/user.slice/cpu.max "800000 100000\n")
file(WRITE ${root}/user.slice/session/cpu.max "500000 100000\n")
file(MAKE_DIRECTORY ${root}/free)
# PROC_CGROUP|EXPECTED, for 15 cores
foreach(case IN ITEMS "0::/machine.slice/box/tests\n|3"
                      "0::/machine.slice\n|3"
                      "0::/user.slice/session\n|5"
                      "0::/user.slice\n|8"
                      "0::/free\n|15"
                      "0::/\n|15"
                      "12:cpu,cpuacct:/machine.slice\n0::/user.slice/session\n|5"
                      "4:cpu,cpuacct:/machine.slice\n1:name=systemd:/\n|15")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 proc_cgroup)
    list(GET case 1 expected)
    entrevers_cores_in_cgroup(got 15 ${root} "${proc_cgroup}")
    string(STRIP "${proc_cgroup}" shown)
    string(REPLACE "\n" ", " shown "${shown}")
    expect_count("15 cores in the group of '${shown}'" ${expected} ${got})
endforeach()

# A container's own cgroup namespace: its group reads as the root, and its quota
# is in the root's cpu.max.
set(container ${WORK_DIR}/container-cgroup)
file(REMOVE_RECURSE ${container})
file(WRITE ${container}/cpu.max "200000 100000\n")
entrevers_cores_in_cgroup(got 15 ${container} "0::/\n")
expect_count("15 cores in a container whose group reads '0::/', its root's cpu.max '200000 100000'" 2 ${got})

# The resource file that CTest reads: 80 hundredths a core.
foreach(case IN ITEMS "1|80" "2|160" "15|1200")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 cores)
    list(GET case 1 expected)
    entrevers_write_cpu_pool(${WORK_DIR}/resources.json ${cores})
    file(READ ${WORK_DIR}/resources.json resources)
    string(JSON slots GET "${resources}" local 0 cpu 0 slots)
    expect_count("the pool of ${cores} cores, in hundredths" ${expected} ${slots})
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} failed")
endif()
