# Real servers for tests. corvane_add_peer(<name>) registers two ctest cases
# from tests/peers/<name>/{start,stop}: the start case is the fixture setup of
# ctest fixture "peer_<name>", the stop case its cleanup, which ctest runs even
# when tests in between fail. Each peer keeps its state (configuration, pid
# file, logs) in <build>/peers/<name> and listens on a loopback address of its own.
function(corvane_add_peer name)
  set(dir ${PROJECT_SOURCE_DIR}/tests/peers/${name})
  set(state ${CMAKE_BINARY_DIR}/peers/${name})
  add_test(NAME peer_${name}_start COMMAND ${dir}/start ${state})
  add_test(NAME peer_${name}_stop COMMAND ${dir}/stop ${state})
  set_tests_properties(peer_${name}_start PROPERTIES FIXTURES_SETUP peer_${name} TIMEOUT 60
                       ENVIRONMENT "CORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  set_tests_properties(peer_${name}_stop PROPERTIES FIXTURES_CLEANUP peer_${name} TIMEOUT 60)
endfunction()
