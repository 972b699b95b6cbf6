# Nearly every translation unit parses the same standard and GLM headers, and on a small machine that
# parse is most of the build: compile them once per configuration. The hosts' flags must match their
# users' (definitions, sanitizers, -O/-g), or GCC quietly ignores the header and parses as before.
option(SP_PCH "Precompile the common standard, GLM and GoogleTest headers" ON)
# ccache declines PCH users unless told to be sloppy about them, and it already makes repeat builds
# cheap: with a launcher the headers are parsed as before.
if(EMSCRIPTEN OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_LAUNCHER)
  set(SP_PCH OFF)
endif()

set(sp_pch_headers
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstring> <filesystem> <functional> <map>
  <memory> <optional> <set> <sstream> <string> <string_view> <typeindex> <unordered_map>
  <unordered_set> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>)

set(SP_TEST_OPT $<$<CONFIG:RelWithDebInfo>:-O1>)

# sp_use_pch(TARGET): the module header set; sp_use_test_pch(TARGET): that plus GoogleTest.
function(sp_use_pch target)
  if(SP_PCH)
    target_precompile_headers(${target} REUSE_FROM sp_pch)
  endif()
endfunction()
# The hosts carry SDL's compile flags (-D_REENTRANT, which glibc's headers read): every module has
# them through the engine, and tests that link no module take them here.
function(sp_use_test_pch target)
  if(SP_PCH)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:PkgConfig::SDL2,INTERFACE_COMPILE_OPTIONS>)
    target_precompile_headers(${target} REUSE_FROM sp_test_pch)
  endif()
endfunction()

if(SP_PCH)
  file(WRITE ${CMAKE_BINARY_DIR}/sp_pch.cpp "")
  add_library(sp_pch STATIC ${CMAKE_BINARY_DIR}/sp_pch.cpp)
  target_link_libraries(sp_pch PRIVATE PkgConfig::SDL2 sp_warnings)
  target_precompile_headers(sp_pch PRIVATE ${sp_pch_headers})
endif()

function(sp_add_test_pch)
  if(SP_PCH)
    add_library(sp_test_pch STATIC ${CMAKE_BINARY_DIR}/sp_pch.cpp)
    target_link_libraries(sp_test_pch PRIVATE PkgConfig::SDL2 GTest::gtest sp_warnings)
    target_compile_options(sp_test_pch PRIVATE ${SP_TEST_OPT})
    target_precompile_headers(sp_test_pch PRIVATE ${sp_pch_headers} <gtest/gtest.h>)
  endif()
endfunction()
