# Makes the page's entrevers.js from the program that Emscripten built: its code
# and the worker's (web/worker.js) in one function, which the page starts as a
# worker of its own, and its WebAssembly in base64. The page loads it with
# <script src>, so nothing is fetched: it plays from a folder on disk too.
# Not Emscripten's -sSINGLE_FILE: its glue fetch()es the data: URI, and measured it
# is 1.4 KB larger and calls main 11 to 15 ms later, in Chromium and Firefox alike.
#   cmake -DGLUE=program/entrevers.js -DWASM=program/entrevers.wasm -DWORKER=web/worker.js
#         -DOUTPUT=page/entrevers.js -P embed-program.cmake
file(READ ${GLUE} glue)
file(READ ${WORKER} worker)
file(READ ${WASM} wasm HEX)

set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
string(LENGTH "${wasm}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
math(EXPR padding "(3 - ${byte_count} % 3) % 3")
string(REPEAT "00" ${padding} zero_bytes)
string(APPEND wasm "${zero_bytes}")
string(LENGTH "${wasm}" hex_length)
set(base64 "")
set(offset 0)
while(offset LESS hex_length)
    string(SUBSTRING "${wasm}" ${offset} 6 group)
    math(EXPR value "0x${group}")
    foreach(shift 18 12 6 0)
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 character)
        string(APPEND base64 "${character}")
    endforeach()
    math(EXPR offset "${offset} + 6")
endwhile()
if(padding GREATER 0)
    string(LENGTH "${base64}" base64_length)
    math(EXPR kept "${base64_length} - ${padding}")
    string(SUBSTRING "${base64}" 0 ${kept} base64)
    string(REPEAT "=" ${padding} equals_signs)
    string(APPEND base64 "${equals_signs}")
endif()

file(WRITE ${OUTPUT} "// The show's program, made by its build: the page runs `worker` in a worker
// of its own and hands it `wasm`, the program's WebAssembly in base64.
var entreversProgram = {
wasm: '${base64}',
worker: function () {
${glue}
${worker}
},
};
")
