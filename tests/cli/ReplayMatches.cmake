# Every mode's scripted match is saved as a replay, and `--replay FILE --headless --exit-at-end`
# prints the match's own result line again, fingerprint included; a file of another format is one
# line on stderr and exit code 1.
set(data_dir "${CMAKE_CURRENT_BINARY_DIR}/replay-matches-data")
foreach(mode single two penalty tournament)
  file(REMOVE_RECURSE "${data_dir}")
  execute_process(
    COMMAND "${ZOLT}" --headless --fixed-dt 0.02 --seed 23 --match ${mode} --autoplay --exit-at-end
            --minutes 1 --data-dir "${data_dir}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${mode}: zolt exited with ${rc}\n${err}")
  endif()
  # The match lines (a cup prints one per match, then its own line).
  string(REGEX MATCHALL "{\"away\"[^\n]*" lines "${out}")
  file(GLOB replays "${data_dir}/replays/*.zrp")
  list(SORT replays)
  list(LENGTH lines count)
  list(LENGTH replays saved)
  # A cup may go on without the user after a loss: its later matches are kept too.
  if(count EQUAL 0 OR count GREATER saved OR (NOT mode STREQUAL "tournament" AND NOT count EQUAL saved))
    message(FATAL_ERROR "${mode}: ${count} match lines but ${saved} replays saved\n${out}")
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET lines ${i} line)
    list(GET replays ${i} replay)
    execute_process(COMMAND "${ZOLT}" --headless --replay "${replay}" --exit-at-end --data-dir "${data_dir}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE again ERROR_VARIABLE err TIMEOUT 300)
    string(STRIP "${again}" again)
    if(NOT rc EQUAL 0 OR NOT again STREQUAL line)
      message(FATAL_ERROR "${mode}: the replay ${replay} printed\n${again}\nbut the match printed\n${line}\n${err}")
    endif()
  endforeach()
endforeach()

file(WRITE "${data_dir}/other.zrp" "ZOLTRPLY and then no replay of ours")
execute_process(COMMAND "${ZOLT}" --headless --replay "${data_dir}/other.zrp" --exit-at-end --data-dir "${data_dir}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^zolt: This replay was saved in format [0-9]+; this version of Zolt plays formats [0-9]+ to [0-9]+ only.\n$")
  message(FATAL_ERROR "a replay of another format: exit ${rc}\nstdout: ${out}\nstderr: ${err}")
endif()
