# Writes OUT (a header with the project's version and the commit it is built from), and rewrites it
# only when that changed, so that a build after a new commit relinks just what prints the version.
# Run at every build: cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P WriteVersion.cmake
set(commit "unknown")
find_program(GIT git)
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0 AND head)
    set(commit "${head}")
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" diff --quiet HEAD -- RESULT_VARIABLE dirty ERROR_QUIET)
    if(NOT dirty EQUAL 0)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
set(text "// Made by cmake/WriteVersion.cmake at build time.\n#pragma once\n\nnamespace Zolt::Version {\ninline constexpr const char* Number = \"${VERSION}\";\ninline constexpr const char* Commit = \"${commit}\";\n} // namespace Zolt::Version\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
