#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitized/ and runs every test there. Any finding fails the run.
# Run it before landing; CI runs it after ./test.sh. Extra arguments go to ctest (e.g. -R DataModule).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

folder=build-sanitized
# GCC's undefined-behaviour set leaves out float-cast-overflow (a floating-point value converted to an integer type
# that cannot hold it): named here, so that such a conversion of a value that comes in fails the run.
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
# -O1 keeps the instrumented run quick and its reports readable.
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow" \
    > "$folder-configure.log" 2>&1 || { cat "$folder-configure.log"; exit 1; }
rm -f "$folder-configure.log"

suppressions="$(pwd)/scripts/sanitizer-suppressions"
# intercept_tls_get_addr=0: the leak check's walk of dynamic thread-local blocks meets a bogus block range
# after libraries with thread-local data are loaded at run time (Firebird's engine plugin) and crashes its
# tracer ("Tracer caught signal 11") in some checkouts; the blocks are not walked then.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:strict_init_order=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$suppressions/ubsan.supp"

# The shipped pair is made by a sanitized makedb during the build, so the build itself is checked too.
cmake --build "$folder" -j "${TAMBRIX_JOBS:-$(nproc)}"
cd "$folder"
# Qt WebEngine's prebuilt Chromium frees some objects through a base type of another size; that check is
# turned off for the tests that load the browser engine, and only for them.
web_tests='^UrlSnapshotsTest'
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${TAMBRIX_JOBS:-$(nproc)}" -E "$web_tests" "$@" || status=$?
ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure -j "${TAMBRIX_JOBS:-$(nproc)}" -R "$web_tests" "$@" || status=$?
exit $status
