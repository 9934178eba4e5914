# SPDX-License-Identifier: MIT
# Runs `tessarin_replay --tables DEMO` on a kept demo of one game and checks that its output ends
# in what the demo's expect file names: the state line, the game's steps and room, every table's
# digest, as the tool prints them.
#   cmake -DREPLAY=exe -DDEMO=file.demo -DEXPECT=file.expect -P tables.cmake
execute_process(COMMAND ${REPLAY} --tables ${DEMO}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tessarin_replay --tables ${DEMO} failed (${result}): ${err}")
endif()

file(STRINGS ${EXPECT} lines)
set(tables "")
foreach(line ${lines})
  if(line MATCHES "^steps ([0-9]+)$")
    set(steps ${CMAKE_MATCH_1})
  elseif(line MATCHES "^room ([0-9]+)$")
    set(room ${CMAKE_MATCH_1})
  elseif(line MATCHES "^state ([0-9A-F]+)$")
    set(state ${CMAKE_MATCH_1})
  elseif(line MATCHES "^table ([a-z]+) ([0-9A-F]+)$")
    # The tool pads each table name to nine characters.
    string(LENGTH ${CMAKE_MATCH_1} length)
    math(EXPR pad "9 - ${length}")
    string(REPEAT " " ${pad} spaces)
    string(APPEND tables "  ${CMAKE_MATCH_1}${spaces} ${CMAKE_MATCH_2}\n")
  endif()
endforeach()
if(NOT DEFINED steps OR NOT DEFINED room OR NOT DEFINED state OR tables STREQUAL "")
  message(FATAL_ERROR "${EXPECT} lacks the steps, room, state or tables")
endif()

set(wanted "demo: ${steps} steps, state ${state}\ngame 1: ${steps} steps, room ${room}\n${tables}")
string(LENGTH "${out}" outLength)
string(LENGTH "${wanted}" wantedLength)
string(FIND "${out}" "${wanted}" at REVERSE)
math(EXPR end "${outLength} - ${wantedLength}")
if(NOT at EQUAL end OR at LESS 0)
  message(FATAL_ERROR "tessarin_replay --tables ${DEMO} printed\n${out}\nwhich does not end in\n${wanted}")
endif()
