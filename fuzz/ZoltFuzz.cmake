# zolt_fuzz(name source libraries... [DEFINE x=y ...]): one libFuzzer target, fuzz_<name>, in
# <build>/fuzz/. Any folder may call it (the game's decoders in fuzz/, the server's in
# server/fuzz/); fuzz/run runs every target so declared, with the seeds in fuzz/corpus/<name>/
# when that folder exists.
function(zolt_fuzz name source)
  cmake_parse_arguments(ARG "" "" "DEFINE" ${ARGN})
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
  target_compile_definitions(fuzz_${name} PRIVATE ZOLT_FUZZ_ASSETS_DIR="${ZOLT_ASSETS_DIR}" ${ARG_DEFINE})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  set_property(GLOBAL APPEND PROPERTY ZOLT_FUZZ_TARGETS ${name})
endfunction()
