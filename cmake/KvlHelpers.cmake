# Shared build rules of every target.
include(GenerateExportHeader)

set(KVL_EXPORT_HEADER_DIR ${CMAKE_BINARY_DIR}/exports)

function(kvl_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KVL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kvl_add_library(<name> <SHARED|STATIC|MODULE> SOURCES ... [EXPORT_MACRO <macro>])
# Generates <name>_export.h with the given export macro, so that the code stays
# portable to platforms where shared-library symbols must be exported by hand.
function(kvl_add_library name kind)
  cmake_parse_arguments(ARG "" "EXPORT_MACRO" "SOURCES" ${ARGN})
  add_library(${name} ${kind} ${ARG_SOURCES})
  kvl_warnings(${name})
  if(ARG_EXPORT_MACRO)
    generate_export_header(${name}
      EXPORT_MACRO_NAME ${ARG_EXPORT_MACRO}
      EXPORT_FILE_NAME ${KVL_EXPORT_HEADER_DIR}/${name}_export.h)
    target_include_directories(${name} PUBLIC ${KVL_EXPORT_HEADER_DIR})
  endif()
endfunction()

function(kvl_add_executable name)
  add_executable(${name} ${ARGN})
  kvl_warnings(${name})
endfunction()

# kvl_add_test(<name> SOURCES ... LIBS ... [QT_MAIN] [GUI] [DISPLAY] [PRIVATE_HOME] [NO_MAIN])
#  QT_MAIN       links the shared main that creates a QCoreApplication
#  GUI           the shared main creates a QApplication on the offscreen platform
#  DISPLAY       the test needs a real X display or an OpenGL context (label "display");
#                it runs on an X server of its own (tests/support/own_display.sh), so
#                that tests run together never share a screen, pointer or focus
#  PRIVATE_HOME  with QT_MAIN or GUI: per-user settings and data in a temporary
#                folder, application named as the program names itself
#  NO_MAIN       the test brings its own main()
function(kvl_add_test name)
  cmake_parse_arguments(ARG "GUI;DISPLAY;QT_MAIN;NO_MAIN;PRIVATE_HOME" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kvl_warnings(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set(home "")
  if(ARG_PRIVATE_HOME)
    set(home "_home")
  endif()
  if(ARG_GUI OR ARG_DISPLAY)
    target_link_libraries(${name} PRIVATE kvl_test_main_gui${home})
  elseif(ARG_QT_MAIN)
    target_link_libraries(${name} PRIVATE kvl_test_main_core${home})
  elseif(NOT ARG_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE KVL_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  if(ARG_DISPLAY)
    add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/own_display.sh $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(labels unit)
  set(env "")
  if(ARG_DISPLAY)
    set(labels display)
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
