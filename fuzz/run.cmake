# SPDX-License-Identifier: MIT
# Runs one fuzz target for a fixed number of inputs: its seeds (files, or folders whose files are
# taken) first, then what libFuzzer makes of them, in a corpus that starts empty every time.
#   cmake -DFUZZER=exe -DRUNS=n -DWORK=dir -DSEEDS=a;b;... -P run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/seeds)
foreach(seed ${SEEDS})
  if(IS_DIRECTORY ${seed})
    file(GLOB files ${seed}/*)
    list(REMOVE_ITEM files ${seed}/stamp)
  elseif(EXISTS ${seed})
    set(files ${seed})
  else()
    message(FATAL_ERROR "missing fuzz seed ${seed}")
  endif()
  file(COPY ${files} DESTINATION ${WORK}/seeds)
endforeach()
file(GLOB seeded ${WORK}/seeds/*)
list(LENGTH seeded count)
message(STATUS "${count} seeds, ${RUNS} runs")
# A stall is a failure too: no input may take seconds.
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                        -artifact_prefix=${WORK}/ ${WORK}/corpus ${WORK}/seeds
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB found ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  message(FATAL_ERROR "fuzz target failed (${result}); input kept: ${found}")
endif()
