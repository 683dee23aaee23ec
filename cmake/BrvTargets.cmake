# Helpers shared by every folder: libraries, programs and tests with common settings.

# Everything a library of the suite compiles against. One interface target keeps the
# compile definitions equal across targets, so that they can share one precompiled header.
add_library(brv_deps INTERFACE)
target_link_libraries(brv_deps INTERFACE
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Sql Qt5::Script Qt5::Svg Qt5::PrintSupport Qt5::OpenGL)
target_include_directories(brv_deps INTERFACE ${OpenCASCADE_INCLUDE_DIR} ${CMAKE_SOURCE_DIR})
target_compile_definitions(brv_deps INTERFACE QT_DEPRECATED_WARNINGS)
target_compile_options(brv_deps INTERFACE -Wall -Wno-deprecated-declarations)

# The precompiled header is built once and reused by every target.
add_library(brv_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_dummy.cpp)
target_link_libraries(brv_pch PUBLIC brv_deps)
# Named relative to the source root (found through its include path), so that the generated
# header is the same in every checkout and ccache can share compilations between them.
target_precompile_headers(brv_pch PRIVATE <cmake/brv_pch.h>)

function(brv_use_pch target)
  target_precompile_headers(${target} REUSE_FROM brv_pch)
endfunction()

# brv_library(<name> SOURCES ... [LIBS ...]) : one static library per folder.
function(brv_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC brv_deps ${A_LIBS})
  brv_use_pch(${name})
endfunction()

# brv_program(<name> SOURCES ... [LIBS ...]) : a program written into the application folder.
function(brv_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE brv_deps ${A_LIBS})
  brv_use_pch(${name})
  add_dependencies(${name} brv_stage_app)
endfunction()

# brv_test(<name> LABEL unit|gui|gl SOURCES ... [LIBS ...] [TIMEOUT s] [LOCALES])
#  unit and gui tests run on the offscreen platform; gl tests run on an Xvfb display of
#  their own (tests/support/run-on-own-display), since tests run in parallel on one display
#  take each other's focus and pointer and cover each other's windows. A test with LOCALES
#  runs twice, under a Russian locale and under C (<name>_ru, <name>_c): a workshop's
#  machine writes numbers with a decimal comma.
set(BRV_TEST_TIMEOUT_SCALE 1 CACHE STRING "Factor applied to every test's time limit")

function(brv_test name)
  cmake_parse_arguments(A "LOCALES" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  # Instrumented builds run several times slower: their time limits grow with them.
  math(EXPR A_TIMEOUT "${A_TIMEOUT} * ${BRV_TEST_TIMEOUT_SCALE}")
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE brv_deps Qt5::Test brv_test_support brv_test_prompts ${A_LIBS})
  brv_use_pch(${name})
  set(env "BRV_APP_DIR=${BRV_APP_DIR}" "BRV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(A_LABEL STREQUAL "gl")
    set(command bash ${CMAKE_SOURCE_DIR}/tests/support/run-on-own-display $<TARGET_FILE:${name}>)
    list(APPEND env "QT_QPA_PLATFORM=xcb" "LIBGL_ALWAYS_SOFTWARE=1")
  else()
    set(command ${name})
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(A_LOCALES)
    foreach(variant "ru;ru_RU.UTF-8" "c;C")
      list(GET variant 0 suffix)
      list(GET variant 1 locale)
      add_test(NAME ${name}_${suffix} COMMAND ${command})
      set_tests_properties(${name}_${suffix} PROPERTIES LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT}
                           ENVIRONMENT "${env};LANG=${locale};LC_ALL=${locale}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${env}")
  endif()
endfunction()

