# Every build helper of the tree: modules, static libraries, programs, tools, test and benchmark
# folders, fuzz targets. Programs and shared libraries land in ${ZOR_SYSTEM_DIR}.

find_package(Threads REQUIRED)

# zor_add_module(<target> [LIBS ...])
# A shared library from Src/**.cpp of the current folder; Inc/ is its one public include root and
# Src/ its private one.
function(zor_add_module target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Src/*.cpp)
  add_library(${target} SHARED ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Inc PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# zor_add_static_library(<target> DIR <folder> [INCLUDES ...] [EXCLUDE <regex>] [LIBS ...])
# A static library from <folder>/**.cpp (relative to the current folder), less files matching
# EXCLUDE. INCLUDES are its public include folders (default: the current folder).
function(zor_add_static_library target)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "INCLUDES;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${target} STATIC ${sources})
  if(NOT ARG_INCLUDES)
    set(ARG_INCLUDES ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_include_directories(${target} PUBLIC ${ARG_INCLUDES})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# zor_add_program(<target> SOURCES ... [LIBS ...])
# A program of the system, built beside the shared libraries and the runtime data.
function(zor_add_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()

# zor_add_tool(<target> SOURCES ... [LIBS ...])
# A test or build tool (test servers, content and fixture makers); it lands beside the programs.
function(zor_add_tool target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()

# zor_add_test_dir(<module> [LIBS ...])
# One GoogleTest program <module>Tests from every .cpp below the current folder; its tests are
# registered with CTest as "<module>.<Suite>.<Test>", so `scripts/test -R '^Core\.'` runs one
# module. A folder with its own TestMain.cpp provides main(); the others get GoogleTest's.
function(zor_add_test_dir module)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(name ${module}Tests)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ZorTestSupport GTest::gmock Threads::Threads)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/Tests)
  gtest_discover_tests(${name}
    TEST_PREFIX "${module}."
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/Tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "ZOR_SYSTEM_DIR=${ZOR_SYSTEM_DIR};ZOR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# zor_add_bench_dir(<module> [LIBS ...])
# One Google Benchmark program <module>Bench from every .cpp below the current folder.
function(zor_add_bench_dir module)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(name ${module}Bench)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ZorTestSupport ZorBenchSupport benchmark::benchmark Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/Benchmarks)
endfunction()

# zor_add_fuzz_target(<name> SOURCES ... [LIBS ...] [SEEDS <folder>])
# A libFuzzer target (fuzz tree only, built with clang). SEEDS names the folder of its seed
# corpus, made by a seed writer at run time or committed when small.
function(zor_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/Fuzz)
  set_property(GLOBAL APPEND PROPERTY ZOR_FUZZ_TARGETS ${name})
endfunction()
