# Helpers shared by the module folders.

# zor_add_module(<target> [LIBS ...])
# A shared library from <dir>/Src/**.cpp with public headers in <dir>/Inc.
function(zor_add_module target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Src/*.cpp)
  add_library(${target} SHARED ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Inc)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# zor_add_test_dir(<name> [LIBS ...])
# One GoogleTest program from every .cpp of the current folder, registered with CTest.
# A folder with its own TestMain.cpp provides main(); the others get GoogleTest's.
function(zor_add_test_dir name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock Threads::Threads)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/Tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/Tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "ZOR_SYSTEM_DIR=${ZOR_SYSTEM_DIR};ZOR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
