# The program's processor against a silent service, on the service tests' fixture.
target_sources(tests_service_hosted PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")
