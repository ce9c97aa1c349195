# Shared build rules: every target of the project is made through these functions,
# so warnings, floating-point rules and sanitizers are the same everywhere.

# Linking a sanitizer test program takes gigabytes; as many links at once as there are
# cores ran a 24 GB machine out of memory (the kernel killed the linker). Links get one
# slot per 4 GB of memory; compiling keeps every core.
cmake_host_system_information(RESULT ostrel_speicher_mib QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR ostrel_bindeplaetze "${ostrel_speicher_mib} / 4096")
if(ostrel_bindeplaetze LESS 1)
  set(ostrel_bindeplaetze 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS ostrel_binden=${ostrel_bindeplaetze})
set(CMAKE_JOB_POOL_LINK ostrel_binden)

set(OSTREL_WARNINGS -Wall -Wextra)
# GCC 12 reports std::string concatenations ("a" + std::to_string(i) + "b") as
# overlapping copies of 2^63 bytes whenever inlining lines them up (its known -Wrestrict
# false positive in char_traits::copy); AddressSanitizer checks real overlaps in CI.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND OSTREL_WARNINGS -Wno-restrict)
endif()
# Contraction changes rounding; results must not depend on the compiler's mood.
set(OSTREL_FP -ffp-contract=off)

set(OSTREL_SANITIZE_FLAGS "")
set(OSTREL_SANITIZE_TEST_FLAGS "")
if(OSTREL_SANITIZE)
  set(OSTREL_SANITIZE_FLAGS -fsanitize=${OSTREL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  # The test programs' own code is never what a fuzzer explores: it is compiled without
  # libFuzzer's coverage hooks, which were a third of a test file's compile time in the
  # sanitizer tree. The libraries under test keep theirs, and the programs are linked
  # with the full flags, whose runtime the libraries' hooks call.
  string(REGEX REPLACE "(^|,)fuzzer-no-link" "" ohne_abdeckung "${OSTREL_SANITIZE}")
  string(REGEX REPLACE "^," "" ohne_abdeckung "${ohne_abdeckung}")
  if(ohne_abdeckung)
    set(OSTREL_SANITIZE_TEST_FLAGS -fsanitize=${ohne_abdeckung} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  endif()
  # clang 14 cannot place the function sanitizer's prologue data in the split parts of a
  # coroutine ("Cannot represent a difference across sections"); that one check goes.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND OSTREL_SANITIZE MATCHES "undefined")
    list(APPEND OSTREL_SANITIZE_FLAGS -fno-sanitize=function)
    list(APPEND OSTREL_SANITIZE_TEST_FLAGS -fno-sanitize=function)
  endif()
endif()

# The sample loops that libFuzzer's coverage leaves out (fuzz/pixelschleifen.txt says
# why). The list's hash goes onto the command line: ccache hashes the command, not the
# files a flag names, and a cached object built under an older list would keep its hooks.
set(OSTREL_ABDECKUNG_OHNE "")
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND OSTREL_SANITIZE MATCHES "fuzzer")
  set(liste ${PROJECT_SOURCE_DIR}/fuzz/pixelschleifen.txt)
  file(MD5 ${liste} stand)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${liste})
  set(OSTREL_ABDECKUNG_OHNE -fsanitize-coverage-ignorelist=${liste} -DOSTREL_ABDECKUNG_STAND=${stand})
endif()

# Fixtures that encoders make and that name no path are the same in every build tree of
# one checkout: CI's sanitizer tree copies them from the release tree built before it
# (tools/probenkopie.py) instead of running the encoders a second time. A generator's
# command goes behind ${OSTREL_PROBEN_KOPIE} <folder> <its last output>.
set(OSTREL_PROBEN_VON "" CACHE PATH "A build tree of this checkout whose encoder-made fixtures this one copies")
set(OSTREL_PROBEN_KOPIE /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/probenkopie.py --von=${OSTREL_PROBEN_VON}
                        --baum=${PROJECT_BINARY_DIR})

# Debug information is most of every object file and is linked again into each of the
# couple of hundred test programs; uncompressed, one sanitizer tree outgrew the disk of
# a CI machine. It is stored compressed (debuggers and the sanitizers' symbolizers read
# that), and every tree keeps line tables only: failures, sanitizer reports, crash
# backtraces and profiles are read for function, file and line, and full information
# took a fifth of every library's compile time (a control's file: 8.2 s against 6.4 s).
# A session that inspects variables configures OSTREL_VOLLE_DEBUGINFO=ON.
option(OSTREL_VOLLE_DEBUGINFO "Full debug information in the libraries (variables, types), not only line tables" OFF)
set(OSTREL_DEBUG_FLAGS -gz)
if(NOT OSTREL_VOLLE_DEBUGINFO)
  list(APPEND OSTREL_DEBUG_FLAGS -g1)
endif()
# Test and benchmark programs are debugged from their failure's file and line, so they
# keep line tables only in every build: full debug information made their objects four
# times larger and took a quarter of their compile time.
set(OSTREL_PROGRAMM_DEBUG_FLAGS -g1)
# Test programs check the libraries, which keep their optimisation; the tests' own code is
# compiled at -O1 in optimised trees: the optimiser was two thirds of a large test file's
# 25 s at -O2 and a quarter of it at -O1, and test code was half of the release tree's
# compile time. Floating-point results do not move (contraction is off everywhere).
# Benchmarks keep the tree's level, since they time the inlined code too.
set(OSTREL_TEST_FLAGS ${OSTREL_PROGRAMM_DEBUG_FLAGS})
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND OSTREL_TEST_FLAGS -O1)
endif()
# With the test headers precompiled, GCC 12 inlines a moved std::string's small buffer
# into the string concatenations of test tables and then reports the copy as out of
# bounds, over-reading or overflowing (its known false positives, twins of the
# -Wrestrict one above); the sanitizer builds check real bounds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND OSTREL_TEST_FLAGS -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow)
endif()

# Programs are linked by lld where it is installed (tools/setup installs it): GNU ld took
# 23 s for one test program with its compressed debug information, lld 2 s, and the
# links had cost the release tree as much time as compiling every library.
find_program(OSTREL_LLD ld.lld)
set(OSTREL_BINDER "")
if(OSTREL_LLD)
  set(OSTREL_BINDER -fuse-ld=lld)
endif()

# The standard library's headers are nine tenths of what a file of ours compiles (a
# control's file: 95k of its 109k preprocessed lines) and half its compile time at -O2.
# A library of more than a few files compiles them once, as a precompiled header made
# with that library's own flags (a precompiled header is only taken with the flags and
# macros it was made with, which differ between libraries); the test programs' header
# carries them beside GoogleTest's. A file still includes what it uses: a build without
# them (OSTREL_PCH=OFF) must compile as well.
option(OSTREL_PCH "Precompile the standard library's headers once per library" ON)
set(OSTREL_STD_KOEPFE algorithm array atomic chrono cmath cstddef cstdint cstdio cstdlib
    cstring exception filesystem fstream functional limits map memory mutex optional set
    span sstream stdexcept string string_view thread unordered_map utility vector)
set(OSTREL_STD_PCH "")
foreach(kopf IN LISTS OSTREL_STD_KOEPFE)
  list(APPEND OSTREL_STD_PCH "$<$<COMPILE_LANGUAGE:CXX>:<${kopf}>>")
endforeach()
function(ostrel_std_pch target)
  if(NOT OSTREL_PCH)
    return()
  endif()
  get_target_property(quellen ${target} SOURCES)
  list(FILTER quellen INCLUDE REGEX "\\.cpp$")
  list(LENGTH quellen anzahl)
  if(anzahl GREATER_EQUAL 4)
    target_precompile_headers(${target} PRIVATE ${OSTREL_STD_PCH})
    # GCC 12 then shows the test programs' false positives below (a moved string's small
    # buffer as 2^63 bytes) in libraries too; clang builds the same libraries with its
    # bounds warnings in CI's sanitizer tree, and AddressSanitizer checks real bounds.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow)
    endif()
  endif()
endfunction()

# ostrel_flags(target [TEST]): a test program's own files take the test programs'
# sanitizer flags (above).
function(ostrel_flags target)
  cmake_parse_arguments(A "TEST" "" "" ${ARGN})
  if(A_TEST)
    set(bereinigt ${OSTREL_SANITIZE_TEST_FLAGS})
  else()
    set(bereinigt ${OSTREL_SANITIZE_FLAGS})
  endif()
  target_compile_options(${target} PRIVATE ${OSTREL_WARNINGS} ${OSTREL_FP} ${bereinigt} ${OSTREL_DEBUG_FLAGS})
  target_link_options(${target} PRIVATE ${OSTREL_SANITIZE_FLAGS} ${OSTREL_DEBUG_FLAGS} ${OSTREL_BINDER})
  # The undefined-behaviour checks leave a pointer-laden record per check site; a
  # position-independent program carries a load-time relocation for each, over a third
  # of every sanitizer test program. Resolved at link time instead, they take no room.
  get_target_property(art ${target} TYPE)
  if(OSTREL_SANITIZE AND art STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -no-pie)
  endif()
endfunction()

# ostrel_library(name SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# One static library per subsystem folder; its headers are included as "folder/file.h".
# In a tree with the fuzz targets, the libraries that read outside bytes are optimised
# whatever the build type, as the fuzz targets themselves are: a fuzz target's minute
# goes to them, and its seeds' per-input time-outs were set for optimised code. The sanitizer tree of CI is such a tree, a
# Debug build for the tests and the fuzz targets at once; the rest of it (windows,
# controls, themes: four fifths of its compile time) stays at -O0.
set(OSTREL_FUZZ_OPTIMIERT base packages update extensions graphics raster imaging fonts text)

function(ostrel_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(OSTREL_GETEILT)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  ostrel_flags(${name})
  ostrel_std_pch(${name})
  if(OSTREL_FUZZ)
    file(RELATIVE_PATH ordner ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" ordner "${ordner}")
    if(ordner IN_LIST OSTREL_FUZZ_OPTIMIERT)
      target_compile_options(${name} PRIVATE -O2)
    endif()
    target_compile_options(${name} PRIVATE ${OSTREL_ABDECKUNG_OHNE})
  endif()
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

# ostrel_ohne_debuginfo(target): what a user receives carries no debug information (it
# is most of the file and every install copies it); the build keeps it beside the
# program as "<file>.debug", linked by name, so debuggers still find it. Debug and
# sanitizer builds keep theirs inline.
function(ostrel_ohne_debuginfo target)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug" OR OSTREL_SANITIZE OR NOT CMAKE_OBJCOPY)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
    COMMENT "Debuginformation von ${target} abgetrennt"
    VERBATIM)
endfunction()

# GoogleTest's and GoogleMock's headers cost about 2 s of every test file's compile at
# any optimisation level, as much as most tests' own code; precompiled once per tree and
# reused by every test program, they cost that once. The header is built with the test
# programs' own flags (a precompiled header is only taken with the flags it was made with).
function(ostrel_test_kopf)
  if(NOT OSTREL_TESTS OR TARGET ostrel_test_kopf)
    return()
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/ostrel_test_kopf.cpp "// the precompiled test headers' own unit\n")
  add_library(ostrel_test_kopf OBJECT ${PROJECT_BINARY_DIR}/ostrel_test_kopf.cpp)
  target_link_libraries(ostrel_test_kopf PRIVATE GTest::gtest GTest::gmock)
  target_compile_definitions(ostrel_test_kopf PRIVATE OSTREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                      OSTREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  ostrel_flags(ostrel_test_kopf TEST)
  target_compile_options(ostrel_test_kopf PRIVATE ${OSTREL_TEST_FLAGS})
  if(OSTREL_PCH)
    target_precompile_headers(ostrel_test_kopf PRIVATE ${OSTREL_STD_PCH})
  endif()
  target_precompile_headers(ostrel_test_kopf PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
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
  ostrel_flags(${name} TEST)
  target_compile_options(${name} PRIVATE ${OSTREL_TEST_FLAGS})
  ostrel_test_kopf()
  target_precompile_headers(${name} REUSE_FROM ostrel_test_kopf)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "${A_LABELS}")
  if("tsan" IN_LIST A_LABELS)
    ostrel_tsan_programm(${name})
  endif()
endfunction()

# ostrel_tsan_programm(target): the program runs tests labelled tsan. The ThreadSanitizer
# tree builds only these (the target ostrel_tsan_programme) and what they need, since it
# runs nothing else.
function(ostrel_tsan_programm name)
  set_property(GLOBAL APPEND PROPERTY OSTREL_TSAN_PROGRAMME ${name})
endfunction()

# Benchmarks and fuzz targets are registered where they are declared: each call adds a
# line to a list that the build writes into its folder (bench_ziele.txt,
# fuzz_ziele.txt), and tools/test runs what the list names. A declared target that
# cannot be built here still gets its line, with no file, so the test command reports it
# as not built instead of quietly running fewer.
define_property(GLOBAL PROPERTY OSTREL_BENCH_ZIELE BRIEF_DOCS "bench list" FULL_DOCS "lines of bench_ziele.txt")
define_property(GLOBAL PROPERTY OSTREL_FUZZ_ZIELE BRIEF_DOCS "fuzz list" FULL_DOCS "lines of fuzz_ziele.txt")

# ostrel_ziel_melden(<list> <fields...>): one tab-separated line of a target list; an
# empty field is written "-", because the shell's read would merge two tabs into one.
function(ostrel_ziel_melden liste)
  set(felder "")
  foreach(feld IN LISTS ARGN)
    if(feld STREQUAL "")
      set(feld "-")
    endif()
    list(APPEND felder "${feld}")
  endforeach()
  list(JOIN felder "\t" zeile)
  set_property(GLOBAL APPEND_STRING PROPERTY ${liste} "${zeile}\n")
endfunction()

# Written once everything is configured, so a target registered in any folder is listed.
function(ostrel_ziellisten_schreiben)
  if(OSTREL_BENCH)
    get_property(zeilen GLOBAL PROPERTY OSTREL_BENCH_ZIELE)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/bench_ziele.txt CONTENT "${zeilen}")
  endif()
  if(OSTREL_FUZZ)
    get_property(zeilen GLOBAL PROPERTY OSTREL_FUZZ_ZIELE)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz_ziele.txt CONTENT "${zeilen}")
  endif()
  # What a tree that runs only the fuzz targets, or only the tests labelled tsan, builds:
  # those programs and what they need, not every library and program.
  foreach(gruppe FUZZ TSAN)
    string(TOLOWER ${gruppe} klein)
    get_property(programme GLOBAL PROPERTY OSTREL_${gruppe}_PROGRAMME)
    add_custom_target(ostrel_${klein}_programme)
    if(programme)
      add_dependencies(ostrel_${klein}_programme ${programme})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ostrel_ziellisten_schreiben)

# ostrel_erfuellt(<out> <variables...>): whether every named variable is true (the
# anchors a benchmark needs, e.g. FRIBIDI_FOUND).
function(ostrel_erfuellt aus)
  set(${aus} TRUE PARENT_SCOPE)
  foreach(v IN LISTS ARGN)
    if(NOT ${v})
      set(${aus} FALSE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# ostrel_bench(name SOURCES ... DEPS ... [BRAUCHT <variables>...])
# BRAUCHT names what the benchmark's anchor needs; without it the benchmark is listed as
# not built.
function(ostrel_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;BRAUCHT" ${ARGN})
  if(NOT OSTREL_BENCH)
    return()
  endif()
  ostrel_erfuellt(da ${A_BRAUCHT})
  if(NOT da)
    ostrel_ziel_melden(OSTREL_BENCH_ZIELE ${name} "")
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE OSTREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  ostrel_flags(${name})
  target_compile_options(${name} PRIVATE ${OSTREL_PROGRAMM_DEBUG_FLAGS})
  ostrel_ziel_melden(OSTREL_BENCH_ZIELE ${name} "$<TARGET_FILE:${name}>")
endfunction()

# ostrel_fuzz(name SOURCES ... DEPS ... [ZEIT <seconds>]): libFuzzer target, only built
# with clang. Its seeds are fuzz/korpus/<name without "fuzz_">/; ZEIT is the time-out per
# input (default 10 s); a file <name>.optionen beside the registration holds further
# libFuzzer options (one line).
function(ostrel_fuzz name)
  cmake_parse_arguments(A "" "ZEIT" "SOURCES;DEPS" ${ARGN})
  if(NOT OSTREL_FUZZ)
    return()
  endif()
  if(NOT A_ZEIT)
    set(A_ZEIT 10)
  endif()
  string(REGEX REPLACE "^fuzz_" "" kurz ${name})
  set(optionen "")
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.optionen)
    set(optionen ${CMAKE_CURRENT_SOURCE_DIR}/${name}.optionen)
  endif()
  set(datei "")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PRIVATE ${A_DEPS})
    # The fuzz build configures OSTREL_SANITIZE=fuzzer-no-link,address,undefined so the
    # libraries carry coverage; only the fuzz binaries link libFuzzer's main.
    ostrel_flags(${name})
    # Optimised like the libraries it drives: a target's own checks walk every pixel of
    # what it decoded, which unoptimised outran the seeds' time-outs.
    target_compile_options(${name} PRIVATE -O2)
    # Its copies of the library's inline templates are the ones the loader binds.
    target_compile_options(${name} PRIVATE ${OSTREL_ABDECKUNG_OHNE})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(datei "$<TARGET_FILE:${name}>")
  endif()
  if(datei)
    set_property(GLOBAL APPEND PROPERTY OSTREL_FUZZ_PROGRAMME ${name})
  endif()
  ostrel_ziel_melden(OSTREL_FUZZ_ZIELE ${name} "${datei}" ${A_ZEIT}
                     ${PROJECT_SOURCE_DIR}/fuzz/korpus/${kurz} "${optionen}")
endfunction()

# ostrel_resource(target NAME "<name>" FILE <path> [DEPENDS <targets or files>...])
# Links the bytes of <path> into `target` and registers them under <name> for
# ostrel::Ressourcen::Finde. <path> may be a build product: a generator expression such as
# $<TARGET_FILE:starter> adds the dependency on that target by itself; anything else that
# makes the file goes into DEPENDS. For a static library the resource is an object file
# that every executable linking the library receives directly, so the linker cannot drop
# the registration, which nothing references by symbol.
set(OSTREL_RESSOURCE_SKRIPT ${CMAKE_CURRENT_LIST_DIR}/OstrelRessource.cmake)
function(ostrel_resource target)
  cmake_parse_arguments(A "" "NAME;FILE" "DEPENDS" ${ARGN})
  if(NOT A_NAME OR NOT A_FILE)
    message(FATAL_ERROR "ostrel_resource(${target}): NAME und FILE sind nötig")
  endif()
  string(MAKE_C_IDENTIFIER "${target}_${A_NAME}" kennung)
  set(symbol "ostrel_ressource_${kennung}")
  set(ausgabe ${CMAKE_CURRENT_BINARY_DIR}/ressourcen/${kennung}.cpp)
  set(datei "${A_FILE}")
  if(NOT datei MATCHES "^\\$<" AND NOT IS_ABSOLUTE "${datei}")
    set(datei ${CMAKE_CURRENT_SOURCE_DIR}/${datei})
  endif()
  set(abhaengig ${A_DEPENDS})
  if(datei MATCHES "^\\$<TARGET_FILE:([^>]+)>$")
    list(APPEND abhaengig ${CMAKE_MATCH_1})
  endif()
  add_custom_command(
    OUTPUT ${ausgabe}
    COMMAND ${CMAKE_COMMAND} -DNAME=${A_NAME} -DDATEI=${datei} -DSYMBOL=${symbol}
            -DAUSGABE=${ausgabe} -P ${OSTREL_RESSOURCE_SKRIPT}
    DEPENDS ${datei} ${abhaengig} ${OSTREL_RESSOURCE_SKRIPT}
    COMMENT "Ressource „${A_NAME}“ für ${target}"
    VERBATIM)
  get_target_property(art ${target} TYPE)
  if(art STREQUAL "STATIC_LIBRARY")
    set(objekt ${target}_ressource_${kennung})
    add_library(${objekt} OBJECT ${ausgabe})
    target_include_directories(${objekt} PRIVATE ${PROJECT_SOURCE_DIR})
    ostrel_flags(${objekt})
    target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${objekt}>)
    add_dependencies(${target} ${objekt})
  else()
    target_sources(${target} PRIVATE ${ausgabe})
  endif()
endfunction()
