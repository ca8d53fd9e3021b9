# Line icons drawn for the program: one SVG per icon, drawn in the normal
# colour; the active (hovered, pressed) variant is the same drawing in the
# active colour. Both go into the resources as "<name>_normal.svg" and
# "<name>_active.svg" under a prefix, where the icon provider looks them up.
#
# kvl_add_icons(<target> <folder> [PREFIX <prefix>])
#   Every <folder>/*.svg must draw with KVL_ICON_NORMAL_COLOR and nothing else
#   of its kind, so that the two variants differ in colour only.

function(kvl_add_icons target folder)
  # Set here, not beside the include: a caller in another folder does not see
  # the variables of the folder that included this file, and an empty colour
  # would make the active variant a copy of the normal one.
  set(KVL_ICON_NORMAL_COLOR "#cccccc")
  set(KVL_ICON_ACTIVE_COLOR "#ffffff")
  cmake_parse_arguments(ARG "" "PREFIX" "" ${ARGN})
  if(NOT ARG_PREFIX)
    set(ARG_PREFIX "/resources/images")
  endif()
  file(GLOB icons CONFIGURE_DEPENDS ${folder}/*.svg)
  if(NOT icons)
    message(FATAL_ERROR "kvl_add_icons: no SVG icon in ${folder}")
  endif()
  get_filename_component(set_name ${folder} NAME)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/icons_${set_name})
  set(entries "")
  foreach(icon ${icons})
    get_filename_component(name ${icon} NAME_WE)
    file(READ ${icon} drawing)
    string(FIND "${drawing}" "${KVL_ICON_NORMAL_COLOR}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "kvl_add_icons: ${icon} does not draw in ${KVL_ICON_NORMAL_COLOR}")
    endif()
    string(REPLACE "${KVL_ICON_NORMAL_COLOR}" "${KVL_ICON_ACTIVE_COLOR}" active "${drawing}")
    # Written only when it changes, so that an unchanged icon set does not
    # make the resources compile again.
    file(CONFIGURE OUTPUT ${out}/${name}_active.svg CONTENT "${active}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon})
    string(APPEND entries "    <file alias=\"${name}_normal.svg\">${icon}</file>\n")
    string(APPEND entries "    <file alias=\"${name}_active.svg\">${out}/${name}_active.svg</file>\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out}/${set_name}.qrc
    CONTENT "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"${ARG_PREFIX}\">\n${entries}</qresource>\n</RCC>\n"
    @ONLY)
  target_sources(${target} PRIVATE ${out}/${set_name}.qrc)
endfunction()
