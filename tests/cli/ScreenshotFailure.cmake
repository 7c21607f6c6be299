# A screenshot that cannot be written (a full disk here) is a failure with a message, not exit 0.
set(data_dir "${CMAKE_CURRENT_BINARY_DIR}/screenshot-failure-data")
file(REMOVE_RECURSE "${data_dir}")
execute_process(
  COMMAND "${ZOLT}" --headless --frames 3 --fixed-dt 0.0166667 --data-dir "${data_dir}" --screenshot /dev/full
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(rc EQUAL 0)
  message(FATAL_ERROR "zolt exited 0 although /dev/full takes no screenshot\nstderr: ${err}")
endif()
if(NOT err MATCHES "/dev/full")
  message(FATAL_ERROR "zolt did not say which screenshot failed\nstderr: ${err}")
endif()
