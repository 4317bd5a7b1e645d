# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree into a scratch prefix and checks that every installed file is there.
# Run as: cmake -DBUILD_DIR=... -DSTAGE=... -DAPP_ID=... -P CheckInstall.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}); are zembrin and zembrin-sim built?")
endif()
set(expected
    bin/zembrin
    bin/zembrin-sim
    share/applications/zembrin.desktop
    share/icons/hicolor/scalable/apps/zembrin.svg
    share/man/man1/zembrin.1.gz
    share/man/man1/zembrin-sim.1.gz
    share/metainfo/${APP_ID}.metainfo.xml)
foreach(path IN LISTS expected)
  if(NOT EXISTS "${STAGE}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
foreach(program zembrin zembrin-sim)
  execute_process(COMMAND test -x "${STAGE}/bin/${program}" RESULT_VARIABLE executable)
  if(NOT executable EQUAL 0)
    message(FATAL_ERROR "not executable: bin/${program}")
  endif()
endforeach()
