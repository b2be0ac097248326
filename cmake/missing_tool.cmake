# Runs in place of a test whose tools, named in MISSING, were not found
# when the build was configured (see BitManipToolTests.cmake). The output
# starts with "skipped: ", which ctest reports as a skip; with CI true it
# is a failure instead.
set(ci "$ENV{CI}")
if(ci)
  message(FATAL_ERROR "not installed: ${MISSING}; with CI=true every tool the tests "
                      "use must be there (.ci/run installs them)")
endif()
message("skipped: needs ${MISSING}, not found when the build was configured; "
        "install it and configure again to run this test")
