# Shared build rules: every target of the project is made through these functions,
# so warnings, floating-point rules and sanitizers are the same everywhere.

set(OSTREL_WARNINGS -Wall -Wextra)
# Contraction changes rounding; results must not depend on the compiler's mood.
set(OSTREL_FP -ffp-contract=off)

set(OSTREL_SANITIZE_FLAGS "")
if(OSTREL_SANITIZE)
  set(OSTREL_SANITIZE_FLAGS -fsanitize=${OSTREL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
endif()

function(ostrel_flags target)
  target_compile_options(${target} PRIVATE ${OSTREL_WARNINGS} ${OSTREL_FP} ${OSTREL_SANITIZE_FLAGS})
  if(OSTREL_SANITIZE_FLAGS)
    target_link_options(${target} PRIVATE ${OSTREL_SANITIZE_FLAGS})
  endif()
endfunction()

# ostrel_library(name SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# One static library per subsystem folder; its headers are included as "folder/file.h".
function(ostrel_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  ostrel_flags(${name})
  if(OSTREL_SANITIZE_FLAGS)
    target_link_options(${name} INTERFACE ${OSTREL_SANITIZE_FLAGS})
  endif()
endfunction()

# ostrel_executable(name SOURCES ... DEPS ...)
function(ostrel_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  ostrel_flags(${name})
endfunction()

# ostrel_test(name SOURCES ... DEPS ... [LABELS ...])
# One test binary per unit; every GoogleTest case becomes its own CTest test so that
# `ctest -j` spreads them over all cores.
function(ostrel_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT OSTREL_TESTS)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE OSTREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             OSTREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  ostrel_flags(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "${A_LABELS}")
endfunction()

# ostrel_bench(name SOURCES ... DEPS ...)
function(ostrel_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT OSTREL_BENCH)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE OSTREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  ostrel_flags(${name})
endfunction()

# ostrel_fuzz(name SOURCES ... DEPS ...): libFuzzer target, only built with clang.
function(ostrel_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT OSTREL_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  # The fuzz build configures OSTREL_SANITIZE=fuzzer-no-link,address,undefined so the
  # libraries carry coverage; only the fuzz binaries link libFuzzer's main.
  ostrel_flags(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
