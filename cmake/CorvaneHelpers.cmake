# corvane_add_gtest(<name> SOURCES ... LIBS ... [PEERS fixture] [LABELS label]
#                   [LAUNCHER command...] [RESOURCE_LOCK name])
# One label at most ("threads" puts the program in the ThreadSanitizer run).
# LAUNCHER runs the program (its listing included) through a command, e.g. one
# that enters a peer's network namespace.
# A GoogleTest program registered case by case with ctest. PEERS names the ctest
# fixture (see PeerFixtures.cmake) that starts a real server before the cases
# run; one per program, as ctest keeps only the last value of a repeated property.
# RESOURCE_LOCK keeps the program's cases from running side by side, for cases
# whose fixture servers take fixed addresses in a shared namespace.
function(corvane_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PEERS;LABELS;LAUNCHER;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # gtest_discover_tests splits list-valued properties, so the environment
  # reaches every case through a launcher instead of ENVIRONMENT.
  set(launcher "/usr/bin/env;QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;CORVANE_PEERS_DIR=${CMAKE_BINARY_DIR}/peers;CORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR};CORVANE_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  list(APPEND launcher ${T_LAUNCHER})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xdg-runtime)
  file(CHMOD ${CMAKE_BINARY_DIR}/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(props TIMEOUT 300)
  if(T_PEERS)
    list(APPEND props FIXTURES_REQUIRED ${T_PEERS})
  endif()
  if(T_LABELS)
    list(APPEND props LABELS ${T_LABELS})
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# corvane_add_fuzzer(<name> SOURCES ... LIBS ... SEEDS <dir>)
# With CORVANE_BUILD_FUZZERS a libFuzzer binary; in every build the seed inputs
# are replayed through the same entry point by a plain driver, as a ctest case.
function(corvane_add_fuzzer name)
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  if(NOT CORVANE_BUILD_TESTS)
    return()
  endif()
  add_executable(${name}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
  target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
  add_test(NAME ${name}_seeds COMMAND ${name}_replay ${F_SEEDS})
  if(CORVANE_BUILD_FUZZERS)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS} -fsanitize=fuzzer)
  endif()
endfunction()

# corvane_add_benchmark(<name> SOURCES ... LIBS ...)
function(corvane_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(CORVANE_BUILD_BENCHMARKS)
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  endif()
endfunction()
