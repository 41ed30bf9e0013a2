# The Linux installation: programs, compressed manual pages, the lowercase link, the copyright
# file and changelog, and cpack -G DEB with one package per component.
include(GNUInstallDirs)
install(TARGETS RONDO kvxinfo kvx2wav RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(RONDO_HAVE_KVXPREP)
  install(TARGETS kvxprep RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT kvxprep)
endif()

# A stripped installation (the packages' one) also loses the compilers' version notes, as a
# Debian package's strip removes them.
function(rondo_strip_notes component)
  set(code "if(CMAKE_INSTALL_DO_STRIP)\n")
  foreach(program ${ARGN})
    string(APPEND code "  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment "
           "\"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" "
           "COMMAND_ERROR_IS_FATAL ANY)\n")
  endforeach()
  string(APPEND code "endif()")
  install(CODE "${code}" COMPONENT ${component})
endfunction()
rondo_strip_notes(rondo RONDO kvxinfo kvx2wav)
if(RONDO_HAVE_KVXPREP)
  rondo_strip_notes(kvxprep kvxprep)
endif()

# Manual pages and the changelog, compressed as Debian installs them; without gzip the pages go
# in as they are.
find_program(GZIP_PROGRAM gzip)
function(rondo_compressed source output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${GZIP_PROGRAM} -9nc ${source} > ${output}
                     DEPENDS ${source}
                     VERBATIM)
endfunction()
if(GZIP_PROGRAM)
  set(page_suffix .1.gz)
else()
  set(page_suffix .1)
endif()
set(pages RONDO kvxinfo kvx2wav)
if(RONDO_HAVE_KVXPREP)
  list(APPEND pages kvxprep)
endif()
foreach(page ${pages})
  set(source ${PROJECT_SOURCE_DIR}/man/${page}.1)
  if(GZIP_PROGRAM)
    set(page_file ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
    rondo_compressed(${source} ${page_file})
  else()
    set(page_file ${source})
  endif()
  if(page STREQUAL "kvxprep")
    list(APPEND kvxprep_manual_pages ${page_file})
  else()
    list(APPEND manual_pages ${page_file})
  endif()
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages} ${kvxprep_manual_pages})
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(RONDO_HAVE_KVXPREP)
  install(FILES ${kvxprep_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT kvxprep)
endif()

# The lowercase name a shell user types first, for the program and its page: relative links,
# made in the build tree and installed as links.
set(links ${PROJECT_BINARY_DIR}/links)
file(MAKE_DIRECTORY ${links})
file(CREATE_LINK RONDO ${links}/rondo SYMBOLIC)
file(CREATE_LINK RONDO${page_suffix} ${links}/rondo${page_suffix} SYMBOLIC)
install(FILES ${links}/rondo DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${links}/rondo${page_suffix} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence in Debian's machine-readable form, and the changelog a native package carries.
set(package_docs ${CMAKE_INSTALL_DATAROOTDIR}/doc/rondo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${package_docs})
if(GZIP_PROGRAM)
  rondo_compressed(${PROJECT_SOURCE_DIR}/packaging/debian/changelog
                   ${PROJECT_BINARY_DIR}/doc/changelog.gz)
  add_custom_target(changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.gz DESTINATION ${package_docs})
endif()
if(RONDO_HAVE_KVXPREP)
  set(kvxprep_docs ${CMAKE_INSTALL_DATAROOTDIR}/doc/kvxprep)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${kvxprep_docs}
          COMPONENT kvxprep)
  if(GZIP_PROGRAM)
    install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.gz DESTINATION ${kvxprep_docs}
            COMPONENT kvxprep)
  endif()
endif()

# lintian's note on the fortified functions, explained in the override files.
set(lintian_overrides ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian/rondo DESTINATION ${lintian_overrides})
if(RONDO_HAVE_KVXPREP)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian/kvxprep
          DESTINATION ${lintian_overrides} COMPONENT kvxprep)
endif()

# cpack -G DEB: one package per component. rondo holds the three programs that need only the C
# library, the lowercase link, their manual pages, the copyright file and the changelog;
# kvxprep, where it is built, is a package of its own that brings in libsndfile, libsoxr and kissfft.
set(CPACK_PACKAGE_NAME rondo)
set(CPACK_PACKAGE_VENDOR "the RONDO developers")
# A placeholder until the project has a real contact address: lintian's bogus-mail-host.
set(CPACK_PACKAGE_CONTACT "the RONDO developers <rondo@localhost>")
# Each description's first line is its package's summary: CPack would put a common
# CPACK_PACKAGE_DESCRIPTION_SUMMARY in front of both.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "WAVE to kvx sample converter, with kvxinfo and kvx2wav\nRONDO turns mono 8-bit and 16-bit WAVE samples into kvx files for a sampler.\nkvxinfo shows and checks kvx headers; kvx2wav turns kvx files back into\nWAVE files.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_RONDO_PACKAGE_NAME rondo)
set(CPACK_DEBIAN_KVXPREP_PACKAGE_NAME kvxprep)
set(CPACK_DEBIAN_KVXPREP_DESCRIPTION
    "any sound file to a kvx sample, its loop intact\nkvxprep reads what libsndfile reads (WAVE of any width, float, AIFF, FLAC\nand more), mixes it to mono, converts its rate with libsoxr, keeps its\nsampler loop seamless and writes a kvx file, or the WAVE file RONDO accepts.")
# kvxprep's output is what RONDO makes, and kvxinfo and kvx2wav read it: the rondo package is
# what a kvxprep user wants beside it, though kvxprep runs without it.
set(CPACK_DEBIAN_KVXPREP_PACKAGE_RECOMMENDS rondo)
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
# The package-wide values also serve a build without kvxprep: with rondo its only component,
# CPack makes one package and reads no component's values.
if(DPKG_SHLIBDEPS_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_RONDO_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_KVXPREP_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
  set(CPACK_DEBIAN_KVXPREP_PACKAGE_DEPENDS "libc6, libsndfile1, libsoxr0, libkissfft-float131")
endif()
include(CPack)
