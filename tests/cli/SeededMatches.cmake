# Scripted matches with a seed: the same seed plays the same match again, and different seeds
# play different matches (on the same pitch, with the same teams).
set(data_dir "${CMAKE_CURRENT_BINARY_DIR}/seeded-matches-data")
file(REMOVE_RECURSE "${data_dir}")
function(play seed out)
  execute_process(
    COMMAND "${ZOLT}" --headless --fixed-dt 0.02 --seed ${seed} --match single --autoplay --exit-at-end
            --minutes 1 --pitch Regular --data-dir "${data_dir}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE line ERROR_VARIABLE err TIMEOUT 300)
  if(NOT rc EQUAL 0 OR NOT line MATCHES "^{.*}")
    message(FATAL_ERROR "seed ${seed}: zolt exited with ${rc}\nstdout: ${line}\nstderr: ${err}")
  endif()
  string(STRIP "${line}" line)
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

play(7 first)
play(7 again)
if(NOT first STREQUAL again)
  message(FATAL_ERROR "seed 7 played two different matches:\n${first}\n${again}")
endif()
set(lines "${first}")
foreach(seed 9 11 12 16 19)
  play(${seed} line)
  list(FIND lines "${line}" seen)
  if(NOT seen EQUAL -1)
    message(FATAL_ERROR "seed ${seed} played the same match as an earlier seed:\n${line}")
  endif()
  list(APPEND lines "${line}")
endforeach()
