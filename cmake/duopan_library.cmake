# One static library per source folder. Sources are globbed so that a new
# file joins its folder's library without touching the build files.
#
#   duopan_library(NAME <target> [QT] [DEPS <targets>...])
#
# Headless libraries (no QT) must not include Qt: they link no Qt target, so
# a stray include fails the build. A subsystem with window classes over a
# Qt-free model keeps the windows in a ui/ folder of their own, a library
# of its own. A library with no sources yet is an interface library, so
# dependents link it all the same.

# The files of this folder matching `pattern`.
function(duopan_glob out pattern)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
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
  cmake_parse_arguments(ARG "QT" "NAME" "DEPS" ${ARGN})
  duopan_glob(sources "*.cpp")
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
#   duopan_tests(NAME <target> DEPS <targets>... [QT])
#
# Qt tests run on the offscreen platform with a QApplication of their own;
# the window tests of a subsystem live in its tests' ui/ folder.

function(duopan_tests)
  cmake_parse_arguments(ARG "QT" "NAME" "DEPS" ${ARGN})
  duopan_glob(sources "*_test.cpp")
  if(NOT sources)
    return()
  endif()
  if(ARG_QT)
    add_executable(${ARG_NAME} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/qt_test_main.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/sanitizer_defaults.cpp)
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON)
    duopan_refresh_automoc(${ARG_NAME})
    target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest Qt6::Widgets)
  else()
    add_executable(${ARG_NAME} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/sanitizer_defaults.cpp)
    target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE test_support ${ARG_DEPS})
  # Qt keeps some allocations until exit by design, so leak reports are
  # only meaningful for the headless programs. (One variable only: a list
  # here sets just its first; qt_test_main picks the offscreen platform.)
  if(ARG_QT)
    set(env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  else()
    set(env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1")
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()
