# One static library per source folder. Sources are globbed so that a new
# file joins its folder's library without touching the build files.
#
#   duopan_library(NAME <target> [QT] [DEPS <targets>...]
#                  [EXCLUDE <regex>] [ONLY <regex>])
#
# Headless libraries (no QT) must not include Qt: they link no Qt target, so
# a stray include fails the build. A folder that holds both window classes
# and their Qt-free model makes two libraries: the model EXCLUDEs the window
# files (kDuopanQtFiles), the window library takes ONLY them. A library with
# no sources yet is an interface library, so dependents link it all the same.
set(kDuopanQtFiles "_(view|dlg|wnd|widget)[a-z0-9_]*\\.cpp$")

# The files of this folder matching `pattern`, less those matching
# `exclude`, and only those matching `only` (either may be empty).
function(duopan_glob out pattern exclude only)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  if(exclude)
    list(FILTER found EXCLUDE REGEX "${exclude}")
  endif()
  if(only)
    list(FILTER found INCLUDE REGEX "${only}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# AUTOMOC under Ninja reruns only when a file it scanned last time changes,
# so a new Q_OBJECT header or source that the glob brings in would stay
# without its moc file in an existing build folder. When the folder's file
# list changed since the last configure, drop the autogen stamp so moc runs.
function(duopan_refresh_automoc target)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_automoc_files.txt)
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL "${files}")
    file(WRITE ${list_file} "${files}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

function(duopan_library)
  cmake_parse_arguments(ARG "QT" "NAME;EXCLUDE;ONLY" "DEPS" ${ARGN})
  duopan_glob(sources "*.cpp" "${ARG_EXCLUDE}" "${ARG_ONLY}")
  if(NOT sources)
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
    if(ARG_QT)
      target_link_libraries(${ARG_NAME} INTERFACE Qt6::Widgets Qt6::Gui Qt6::Core)
    endif()
    return()
  endif()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON)
    duopan_refresh_automoc(${ARG_NAME})
    target_link_libraries(${ARG_NAME} PUBLIC Qt6::Widgets Qt6::Gui Qt6::Core)
  endif()
endfunction()

# One test program per test folder, each gtest case registered with ctest.
#
#   duopan_tests(NAME <target> DEPS <targets>... [QT] [EXCLUDE <regex>] [ONLY <regex>])
#
# Qt tests run on the offscreen platform with a QApplication of their own.
# A test folder for a mixed source folder makes two programs the same way
# as duopan_library: window tests (kDuopanQtTests) and headless tests.
set(kDuopanQtTests "_(view|dlg|wnd|widget)[a-z0-9_]*_test\\.cpp$")

function(duopan_tests)
  cmake_parse_arguments(ARG "QT" "NAME;EXCLUDE;ONLY" "DEPS" ${ARGN})
  duopan_glob(sources "*_test.cpp" "${ARG_EXCLUDE}" "${ARG_ONLY}")
  if(NOT sources)
    return()
  endif()
  if(ARG_QT)
    add_executable(${ARG_NAME} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/qt_test_main.cpp)
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON)
    duopan_refresh_automoc(${ARG_NAME})
    target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest Qt6::Widgets)
  else()
    add_executable(${ARG_NAME} ${sources})
    target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE test_support ${ARG_DEPS})
  target_compile_definitions(${ARG_NAME} PRIVATE
    DUOPAN_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    DUOPAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Qt keeps some allocations until exit by design, so leak reports are
  # only meaningful for the headless programs.
  if(ARG_QT)
    set(env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1" "QT_QPA_PLATFORM=offscreen")
  else()
    set(env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1")
  endif()
  list(APPEND env "UBSAN_OPTIONS=print_stacktrace=1")
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()
