#!/usr/bin/env bash
# Installs what is needed, builds the plug-in's formats and the tests and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kel2_install_packages
kel2_fetch_fonts
kel2_build

# Each test that opens windows starts a private X server of its own (scripts/run-on-xvfb.sh).
cd "$KEL2_BUILD"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

# The concurrency tests once more, in a small second build with ThreadSanitizer.
tsan_build="$KEL2_BUILD-tsan"
cmake -S "$KEL2_ROOT" -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEL2_THREAD_SANITIZER=ON
cmake --build "$tsan_build" --target kel2_concurrency_tests --parallel "$(nproc)"
cd "$tsan_build"
ctest --output-on-failure --timeout 600

# The tests of hostile input and of the modulation engines once more, with AddressSanitizer and
# UndefinedBehaviorSanitizer.
asan_build="$KEL2_BUILD-asan"
cmake -S "$KEL2_ROOT" -B "$asan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEL2_ADDRESS_SANITIZER=ON
cmake --build "$asan_build" --target kel2_sanitized_tests --parallel "$(nproc)"
cd "$asan_build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
