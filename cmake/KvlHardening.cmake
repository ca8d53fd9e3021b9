# Debian's hardening flags (dpkg-buildflags with hardening=+all: stack
# protector, fortified C library calls, format checks, read-only relocations
# bound at start) for every program and library of the build, so that the
# tested build is the packaged one. The build type keeps choosing the
# optimisation and debug information; the sanitizer and fuzz builds go
# without (fortified calls hide faults from the sanitizers).
# On by default where dpkg-buildflags is there (Debian and its kin, and so
# every build of the package); elsewhere the platform's toolchain decides.
find_program(KVL_DPKG_BUILDFLAGS dpkg-buildflags)
if(KVL_DPKG_BUILDFLAGS)
  set(kvl_hardening_default ON)
else()
  set(kvl_hardening_default OFF)
endif()
option(KVL_HARDENING "Build with Debian's hardening flags from dpkg-buildflags" ${kvl_hardening_default})
if(NOT KVL_HARDENING OR KVL_SANITIZE OR KVL_FUZZ)
  return()
endif()

if(NOT KVL_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "KVL_HARDENING needs dpkg-buildflags (package dpkg-dev); configure with -DKVL_HARDENING=OFF "
                      "to build without Debian's hardening flags.")
endif()

# The flags of one kind, without those the build type or the build folder decide.
function(kvl_hardening_flags out kind)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${KVL_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

kvl_hardening_flags(kvl_hardening_cpp CPPFLAGS)
kvl_hardening_flags(kvl_hardening_c CFLAGS)
kvl_hardening_flags(kvl_hardening_cxx CXXFLAGS)
kvl_hardening_flags(kvl_hardening_ld LDFLAGS)

# Fortified calls need the optimiser; without it glibc warns on every file.
foreach(flag IN LISTS kvl_hardening_cpp)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
  else()
    add_compile_options(${flag})
  endif()
endforeach()
foreach(flag IN LISTS kvl_hardening_c)
  add_compile_options($<$<COMPILE_LANGUAGE:C>:${flag}>)
endforeach()
foreach(flag IN LISTS kvl_hardening_cxx)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${flag}>)
endforeach()
add_link_options(${kvl_hardening_ld})
message(STATUS "Hardening flags: ${kvl_hardening_cpp} ${kvl_hardening_cxx} | ${kvl_hardening_ld}")
