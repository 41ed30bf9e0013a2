# The wine prefix that the test programs run in, made once per build tree: wine's own first-run
# set-up takes a quarter of a minute and prints its notices, which must not land in a test.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/wine/system.reg)
  message(STATUS "Making the wine prefix ${CMAKE_BINARY_DIR}/wine")
  # The registry reaches the disk when the wine server ends, so wait for that too.
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot -i
                  COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND env WINEPREFIX=${CMAKE_BINARY_DIR}/wine /usr/lib/wine/wineserver -w
                  RESULT_VARIABLE wineboot_result)
  if(NOT wineboot_result EQUAL 0 OR NOT EXISTS ${CMAKE_BINARY_DIR}/wine/system.reg)
    message(FATAL_ERROR "wineboot -i could not make ${CMAKE_BINARY_DIR}/wine")
  endif()
endif()
