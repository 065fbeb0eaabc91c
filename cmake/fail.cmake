# A test that fails with a reason: cmake -DTEXT=... -P fail.cmake
message(FATAL_ERROR "${TEXT}")
