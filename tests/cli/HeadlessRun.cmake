# A clean headless run exits 0 and prints nothing.
set(data_dir "${CMAKE_CURRENT_BINARY_DIR}/headless-run-data")
file(REMOVE_RECURSE "${data_dir}")
execute_process(
  COMMAND "${ZOLT}" --headless --frames 120 --fixed-dt 0.0166667 --data-dir "${data_dir}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zolt exited with ${rc}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "zolt printed on a clean run:\nstdout: ${out}\nstderr: ${err}")
endif()
