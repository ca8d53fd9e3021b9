# Install folders (GNUInstallDirs) and where the installed program finds its
# parts, relative to its own folder, so that an installed tree can move.
include(GNUInstallDirs)

set(KVL_INSTALL_PLUGINDIR ${CMAKE_INSTALL_LIBDIR}/kelvra)
set(KVL_INSTALL_HELPERDIR ${CMAKE_INSTALL_LIBEXECDIR}/kelvra)
set(KVL_INSTALL_ENGINEDIR ${KVL_INSTALL_HELPERDIR}/Reconstruction)
set(KVL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kelvra)

foreach(dir BINDIR PLUGINDIR HELPERDIR ENGINEDIR DATADIR)
  if(dir STREQUAL "BINDIR")
    set(path ${CMAKE_INSTALL_BINDIR})
  else()
    set(path ${KVL_INSTALL_${dir}})
  endif()
  if(IS_ABSOLUTE "${path}")
    message(FATAL_ERROR "The install folders must be relative to the prefix (${dir}: ${path}).")
  endif()
endforeach()

# "from" and "to" are relative to the prefix.
function(kvl_relative_install_path out from to)
  file(RELATIVE_PATH path "/prefix/${from}" "/prefix/${to}")
  if(path STREQUAL "")
    set(path ".")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

kvl_relative_install_path(KVL_INSTALL_BIN_TO_PLUGINS ${CMAKE_INSTALL_BINDIR} ${KVL_INSTALL_PLUGINDIR})
kvl_relative_install_path(KVL_INSTALL_BIN_TO_HELPERS ${CMAKE_INSTALL_BINDIR} ${KVL_INSTALL_HELPERDIR})
kvl_relative_install_path(KVL_INSTALL_BIN_TO_DATA ${CMAKE_INSTALL_BINDIR} ${KVL_INSTALL_DATADIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/kvl_install_dirs.h.in ${CMAKE_BINARY_DIR}/exports/kvl_install_dirs.h @ONLY)
