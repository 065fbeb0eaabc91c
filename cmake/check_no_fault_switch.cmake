# Fails when the exe carries the tests' fault switch: only the tests' build
# of the program reads TRINOKE_FAULT, and the one shipped has no hidden
# switch. The tests' build must carry it, or the check finds nothing.
# Usage: cmake -DEXE=... -DINSTRUMENTED_EXE=... -P check_no_fault_switch.cmake
file(STRINGS "${EXE}" shipped REGEX "TRINOKE_FAULT")
file(STRINGS "${INSTRUMENTED_EXE}" instrumented REGEX "TRINOKE_FAULT")
if(NOT instrumented)
  message(FATAL_ERROR "the tests' build ${INSTRUMENTED_EXE} does not name TRINOKE_FAULT: the check would prove nothing")
endif()
if(shipped)
  message(FATAL_ERROR "${EXE} reads the tests' fault switch TRINOKE_FAULT")
endif()
