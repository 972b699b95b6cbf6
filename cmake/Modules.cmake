# sp_module(NAME SOURCES... DEPS...): one static library per module directory.
function(sp_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE sp_warnings)
  sp_use_pch(${name})
  sp_register_module(${name})
endfunction()

# What every test runs with: the game binary it drives, and a picture and nav mesh cache of this
# build's own, so tests neither fill the user's cache nor share one with another checkout.
# (Two properties of one value each: a list does not survive test discovery's quoting.)
set(SP_TEST_ENVIRONMENT ENVIRONMENT "SP_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
    ENVIRONMENT_MODIFICATION "SP_CACHE_DIR=set:${CMAKE_BINARY_DIR}/test-cache")

# sp_test(NAME SOURCES... DEPS...): a GoogleTest binary registered with CTest.
function(sp_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock sp_warnings)
  # The code under test is optimised in its libraries; the test bodies need not be.
  target_compile_options(${name} PRIVATE ${SP_TEST_OPT})
  sp_use_test_pch(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${SP_TEST_ENVIRONMENT})
endfunction()

# Every module library registers itself so benchmarks and the app can link what exists.
function(sp_register_module name)
  set_property(GLOBAL APPEND PROPERTY SP_MODULES ${name})
endfunction()
