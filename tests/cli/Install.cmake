# The installed layout works on its own: `cmake --install` into a fresh prefix, then the installed
# game, started from another folder, reads the data installed beside it (not the source tree's)
# and plays a scripted match, and the installed server answers --version.
set(prefix "${WORK}/install-prefix")
set(elsewhere "${WORK}/install-elsewhere")
file(REMOVE_RECURSE "${prefix}" "${elsewhere}")
file(MAKE_DIRECTORY "${elsewhere}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}" RESULT_VARIABLE rc
                OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()
foreach(file games/zolt bin/zolt-server share/zolt/assets/settings.json share/applications/org.zolt.Zolt.desktop
             share/metainfo/org.zolt.Zolt.metainfo.xml share/icons/hicolor/scalable/apps/zolt.svg
             share/icons/hicolor/48x48/apps/zolt.png share/man/man6/zolt.6.gz share/man/man8/zolt-server.8.gz
             lib/systemd/system/zolt-server.service)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()

function(run_installed out_rc out_text)
  execute_process(COMMAND env -u ZOLT_ASSETS_DIR HOME=${elsewhere} "${prefix}/games/zolt" --headless --fixed-dt 0.02
                          --seed 7 --match single --autoplay --exit-at-end --minutes 1 --no-adverts
                  WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 300)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

# With the installed settings spoilt the installed game must stop: it reads its own data.
set(settings "${prefix}/share/zolt/assets/settings.json")
file(READ "${settings}" good)
file(WRITE "${settings}" "{")
run_installed(rc text)
if(rc EQUAL 0)
  message(FATAL_ERROR "the installed game did not read the installed settings:\n${text}")
endif()
file(WRITE "${settings}" "${good}")
run_installed(rc text)
if(NOT rc EQUAL 0 OR NOT text MATCHES "\"winner\"")
  message(FATAL_ERROR "the installed game did not play its match (${rc}):\n${text}")
endif()
if(NOT EXISTS "${elsewhere}/.local/share/zolt/model.json")
  message(FATAL_ERROR "the installed game kept no profile in the user's data folder")
endif()
execute_process(COMMAND "${prefix}/bin/zolt-server" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^zolt-server ")
  message(FATAL_ERROR "the installed zolt-server --version: ${rc} ${out}")
endif()
file(REMOVE_RECURSE "${prefix}" "${elsewhere}")
