# Writes the manual page kelvra.1 (and kelvra.1.gz, compressed as Debian
# wants it: gzip -9n) from what the built program prints for --help-all, so
# that the page and the help never differ:
#   cmake -DPROGRAM=<kelvra> -DOUTPUT=<kelvra.1> -DVERSION=<version> -DDATE=<date> -P KvlManPage.cmake
# The help is read as the program lays it out: "Heading:" lines start the
# sections, "  term  text" rows (or a term alone, its text on the lines
# indented below it) become tagged paragraphs, other indented lines plain ones.
cmake_minimum_required(VERSION 3.25)
foreach(var PROGRAM OUTPUT VERSION DATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "KvlManPage.cmake: ${var} is not set.")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} --help-all
  OUTPUT_VARIABLE help ERROR_VARIABLE problem RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "The manual page needs the help of ${PROGRAM}, which ended with ${status}: ${problem}")
endif()

# Text for roff: backslashes and minus signs escaped, a leading dot or quote
# kept from being read as a request.
function(kvl_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The help holds semicolons and brackets, which CMake lists would take apart.
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "[" "@OPEN@" help "${help}")
string(REPLACE "]" "@CLOSE@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

set(page "")
set(synopsis "")
set(summary "")
set(stage usage) # usage, summary, body
set(pending_term "") # a term whose text follows on the lines below it
foreach(line IN LISTS lines)
  string(REPLACE "@SEMICOLON@" ";" line "${line}")
  string(REPLACE "@OPEN@" "[" line "${line}")
  string(REPLACE "@CLOSE@" "]" line "${line}")
  string(STRIP "${line}" stripped)
  if(stage STREQUAL "usage")
    if(line MATCHES "^Usage: (.*)$")
      string(STRIP "${CMAKE_MATCH_1}" usage)
    elseif(line MATCHES "^ +")
      set(usage "${stripped}")
    else()
      set(stage summary)
    endif()
    if(stage STREQUAL "usage")
      string(REGEX REPLACE "^kelvra" "" usage "${usage}")
      kvl_roff(usage "${usage}")
      string(APPEND synopsis ".br\n\\fBkelvra\\fR${usage}\n")
      continue()
    endif()
  endif()
  if(stage STREQUAL "summary")
    if(stripped STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES ":$")
      set(summary "${stripped}")
      set(stage body)
      continue()
    endif()
    set(stage body)
  endif()
  if(stripped STREQUAL "")
    continue()
  endif()
  set(depth 0)
  if(line MATCHES "^( +)")
    string(LENGTH "${CMAKE_MATCH_1}" depth)
  endif()
  if(depth EQUAL 0 AND line MATCHES "^(.*):$")
    # "Heading (a remark):" gives the heading and the remark below it.
    set(heading "${CMAKE_MATCH_1}")
    set(remark "")
    if(heading MATCHES "^(.*) \\((.*)\\)$")
      set(heading "${CMAKE_MATCH_1}")
      set(remark "${CMAKE_MATCH_2}")
    endif()
    string(TOUPPER "${heading}" heading)
    kvl_roff(heading "${heading}")
    string(APPEND page ".SH \"${heading}\"\n")
    if(NOT remark STREQUAL "")
      string(SUBSTRING "${remark}" 0 1 first)
      string(TOUPPER "${first}" first)
      string(SUBSTRING "${remark}" 1 -1 rest)
      kvl_roff(remark "${first}${rest}.")
      string(APPEND page "${remark}\n")
    endif()
    set(pending_term "")
  elseif(depth GREATER_EQUAL 6)
    # The text of the term above, or of the paragraph it continues.
    if(NOT pending_term STREQUAL "")
      string(APPEND page ".TP\n\\fB${pending_term}\\fR\n")
      set(pending_term "")
    endif()
    kvl_roff(text "${stripped}")
    string(APPEND page "${text}\n")
  else()
    if(NOT pending_term STREQUAL "")
      string(APPEND page ".TP\n\\fB${pending_term}\\fR\n")
      set(pending_term "")
    endif()
    string(FIND "${stripped}" "  " gap)
    if(gap GREATER 0)
      string(SUBSTRING "${stripped}" 0 ${gap} term)
      string(SUBSTRING "${stripped}" ${gap} -1 text)
      string(STRIP "${text}" text)
      kvl_roff(term "${term}")
      kvl_roff(text "${text}")
      string(APPEND page ".TP\n\\fB${term}\\fR\n${text}\n")
    else()
      kvl_roff(text "${stripped}")
      if(stripped MATCHES "^-")
        set(pending_term "${text}")
      else()
        string(APPEND page ".PP\n${text}\n")
      endif()
    endif()
  endif()
endforeach()
if(NOT pending_term STREQUAL "")
  string(APPEND page ".TP\n\\fB${pending_term}\\fR\n")
endif()
if(synopsis STREQUAL "" OR summary STREQUAL "")
  message(FATAL_ERROR "The help of ${PROGRAM} has no usage or no summary line:\n${help}")
endif()

string(REGEX REPLACE "\\.$" "" name_line "${summary}")
string(SUBSTRING "${name_line}" 0 1 first)
string(TOLOWER "${first}" first)
string(SUBSTRING "${name_line}" 1 -1 rest)
kvl_roff(name_line "${first}${rest}")
kvl_roff(summary_text "${summary}")
string(REGEX REPLACE "^\\.br\n" "" synopsis "${synopsis}")

file(WRITE ${OUTPUT}
  ".\\\" Generated from the output of kelvra --help-all; edit the help, not this page.\n"
  ".TH KELVRA 1 \"${DATE}\" \"Kelvra ${VERSION}\" \"User Commands\"\n"
  ".SH NAME\n"
  "kelvra \\- ${name_line}\n"
  ".SH SYNOPSIS\n"
  "${synopsis}"
  ".SH DESCRIPTION\n"
  "${summary_text}\n"
  "${page}")

find_program(KVL_GZIP gzip REQUIRED)
execute_process(COMMAND ${KVL_GZIP} -9nc ${OUTPUT} OUTPUT_FILE ${OUTPUT}.gz COMMAND_ERROR_IS_FATAL ANY)
