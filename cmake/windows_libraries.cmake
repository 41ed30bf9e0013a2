# kvxprep.exe's libraries: windows_libraries.sh builds them once per build tree from Debian's
# sources into libraries/prefix, and pkg-config then finds them there as it finds the system's
# on Linux, with the private dependencies that a static library brings (--static), and nothing
# of the build machine's own.
set(RONDO_WINDOWS_LIBRARIES ${PROJECT_BINARY_DIR}/libraries CACHE PATH
    "Where kvxprep.exe's libraries are built (their prefix is its folder prefix)")
execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/windows_libraries.sh
                        ${RONDO_WINDOWS_LIBRARIES}
                RESULT_VARIABLE windows_libraries_result)
if(windows_libraries_result EQUAL 0)
  set(windows_libraries_prefix ${RONDO_WINDOWS_LIBRARIES}/prefix)
  list(APPEND CMAKE_FIND_ROOT_PATH ${windows_libraries_prefix})
  set(ENV{PKG_CONFIG_LIBDIR} ${windows_libraries_prefix}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(PKG_CONFIG_ARGN --static)
else()
  message(STATUS "kvxprep.exe's libraries could not be built (see above)")
  # Nothing for pkg-config to find: kvxprep is then left out, or CI fails, as on Linux.
  set(ENV{PKG_CONFIG_LIBDIR} ${RONDO_WINDOWS_LIBRARIES}/none)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
