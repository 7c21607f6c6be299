# Runs a picture generator into an empty folder and compares every file it writes with the
# shipped file of the same path.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} exited with ${rc}: ${out}${err}")
endif()
file(GLOB_RECURSE made RELATIVE "${OUT}" "${OUT}/*")
list(LENGTH made count)
if(count EQUAL 0)
  message(FATAL_ERROR "${TOOL} wrote nothing")
endif()
foreach(file ${made})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${file}" "${ASSETS}/${file}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${file} differs from what ${TOOL} makes: run it and commit the result")
  endif()
endforeach()
message(STATUS "${count} pictures as shipped")
