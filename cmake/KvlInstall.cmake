# What `cmake --install` puts where (folders: KvlInstallDirs.cmake).
#   bin/kelvra                       the program
#   bin/kvl_logdecode                the log decoder the help and manual page name
#   <libdir>/kelvra/                 our shared libraries and the app plug-ins
#   libexec/kelvra/                  helper programs; Reconstruction/ holds the engine
#   share/kelvra/                    shipped configuration, settings stores, samples;
#                                    translations/ holds the compiled catalogues
#   share/applications, metainfo, mime, icons: desktop integration
#   share/man/man1/kelvra.1.gz        the manual page, from the program's help
# Every program and library finds the others through an RPATH relative to its
# own folder.

set(KVL_DIST_DIR ${CMAKE_SOURCE_DIR}/dist/linux)

# Programs that are development aids, not part of the installed program.
set(KVL_NOT_INSTALLED kvl_cloud_devserver)

function(kvl_collect_targets out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    kvl_collect_targets(more ${subdir})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(kvl_install_rpath target folder)
  kvl_relative_install_path(rel ${folder} ${KVL_INSTALL_PLUGINDIR})
  if(rel STREQUAL ".")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  else()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${rel}")
  endif()
endfunction()

kvl_collect_targets(kvl_src_targets ${CMAKE_SOURCE_DIR}/src)
foreach(target ${kvl_src_targets})
  get_target_property(type ${target} TYPE)
  if(target IN_LIST KVL_NOT_INSTALLED)
    continue()
  endif()
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    kvl_install_rpath(${target} ${KVL_INSTALL_PLUGINDIR})
    # Debian wants every shared library linked against the C library, also
    # those that call nothing of it.
    target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
    install(TARGETS ${target}
      LIBRARY DESTINATION ${KVL_INSTALL_PLUGINDIR} NAMELINK_SKIP COMPONENT runtime)
  elseif(type STREQUAL "EXECUTABLE")
    if(target STREQUAL "kelvra" OR target STREQUAL "kvl_logdecode")
      # The user runs these by name; the help sends them to the log decoder.
      set(folder ${CMAKE_INSTALL_BINDIR})
    elseif(target STREQUAL "kvl_engine")
      set(folder ${KVL_INSTALL_ENGINEDIR})
    else()
      # Helper programs keep the file names the callers look for.
      set(folder ${KVL_INSTALL_HELPERDIR})
    endif()
    kvl_install_rpath(${target} ${folder})
    install(TARGETS ${target} RUNTIME DESTINATION ${folder} COMPONENT runtime)
  endif()
endforeach()

# The engine answers to every step name; the package writer and the converter
# are also looked for in the helper folder itself.
if(TARGET kvl_engine)
  get_directory_property(kvl_engine_names DIRECTORY ${CMAKE_SOURCE_DIR}/src/platform/programs/engine
    DEFINITION KVL_ENGINE_NAMES)
  set(kvl_engine_links "")
  foreach(name ${kvl_engine_names})
    list(APPEND kvl_engine_links "${KVL_INSTALL_ENGINEDIR}/${name}.exe|$<TARGET_FILE_NAME:kvl_engine>")
  endforeach()
  foreach(name Z10B1 qvmconverter)
    list(APPEND kvl_engine_links "${KVL_INSTALL_HELPERDIR}/${name}.exe|Reconstruction/$<TARGET_FILE_NAME:kvl_engine>")
  endforeach()
  install(CODE "
    set(links \"${kvl_engine_links}\")
    foreach(link IN LISTS links)
      string(REPLACE \"|\" \";\" parts \"\${link}\")
      list(GET parts 0 path)
      list(GET parts 1 target)
      set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${path}\")
      message(STATUS \"Installing: \${path} -> \${target}\")
      file(REMOVE \"\${path}\")
      file(CREATE_LINK \"\${target}\" \"\${path}\" SYMBOLIC)
    endforeach()"
    COMPONENT runtime)
endif()

# Shipped defaults. The program never writes them: what it changes at run
# time goes to the per-user configuration.
install(FILES
  ${CMAKE_SOURCE_DIR}/src/main/kelvra.cfg
  ${CMAKE_SOURCE_DIR}/src/main/kelvra_app.cfg
  ${CMAKE_SOURCE_DIR}/src/main/kelvra_ui.xml
  ${CMAKE_SOURCE_DIR}/src/main/kelvra_misc.xml
  DESTINATION ${KVL_INSTALL_DATADIR} COMPONENT runtime)
# The interface font comes from the distribution's fonts-lato, a dependency.
# The compiled catalogues, where ProgramTranslator looks in the data folder.
get_directory_property(kvl_catalogue_files DIRECTORY ${CMAKE_SOURCE_DIR}/src/main DEFINITION KVL_CATALOGUE_FILES)
install(FILES ${kvl_catalogue_files} DESTINATION ${KVL_INSTALL_DATADIR}/translations COMPONENT runtime)
install(FILES ${CMAKE_SOURCE_DIR}/tests/data/meshes/bunny.ply
  DESTINATION ${KVL_INSTALL_DATADIR}/samples COMPONENT runtime)

# Desktop integration.
install(FILES ${KVL_DIST_DIR}/kelvra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT runtime)
install(FILES ${KVL_DIST_DIR}/example.kelvra.Kelvra.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT runtime)
install(FILES ${KVL_DIST_DIR}/kelvra-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kelvra.xml COMPONENT runtime)
install(FILES ${KVL_DIST_DIR}/icons/kelvra.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT runtime)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${KVL_DIST_DIR}/icons/kelvra-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kelvra.png COMPONENT runtime)
endforeach()
set(KVL_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/kelvra)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${KVL_DIST_DIR}/copyright DESTINATION ${KVL_INSTALL_DOCDIR} COMPONENT runtime)
# Debian wants the package's change log compressed, without a time stamp.
configure_file(${KVL_DIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
find_program(KVL_GZIP gzip REQUIRED)
execute_process(COMMAND ${KVL_GZIP} -9nc ${CMAKE_BINARY_DIR}/dist/changelog
  OUTPUT_FILE ${CMAKE_BINARY_DIR}/dist/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.gz DESTINATION ${KVL_INSTALL_DOCDIR} COMPONENT runtime)

# The manual page, made from the built program's own help (cmake/KvlManPage.cmake).
string(TIMESTAMP kvl_manual_date "%Y-%m-%d" UTC)
set(kvl_manual ${CMAKE_BINARY_DIR}/dist/kelvra.1)
add_custom_command(OUTPUT ${kvl_manual} ${kvl_manual}.gz
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:kelvra> -DOUTPUT=${kvl_manual}
          -DVERSION=${PROJECT_VERSION}.${KVL_BUILD_NUMBER} -DDATE=${kvl_manual_date}
          -P ${CMAKE_SOURCE_DIR}/cmake/KvlManPage.cmake
  DEPENDS kelvra ${CMAKE_SOURCE_DIR}/cmake/KvlManPage.cmake
  COMMENT "Writing the manual page from kelvra --help-all"
  VERBATIM)
add_custom_target(kelvra_manual ALL DEPENDS ${kvl_manual}.gz)
install(FILES ${kvl_manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)

include(KvlPackage)
