// The runner's process helpers (sandbox folder, child processes, PNG files), shared with the
// runner's own tests.
#include "tests/script/script_process.cpp"
