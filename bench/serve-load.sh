#!/usr/bin/env bash
# Runs BUILD/serve-load against the server binary UXA, with the open-files limit raised
# for the client and the servers it starts: each mode serves a fresh class of its own
# from a temporary folder, prints one table and its goals, and stops its server with
# SIGTERM, which must exit 0. A run of every mode takes about ten minutes.
#   bench/serve-load.sh [MODE...]    modes: steady thinking slow rush views memory
#                                    (default: all of them)
#   UXA=path/to/uxa      the server measured (default: BUILD/uxa)
#   BUILD=dir            where serve-load is built (default: build)
#   WORK=dir             the classes' folder (default: a new one under /tmp, removed after;
#                        the rush mode needs about 2.5 GB there)
# Exits 1 when a goal is not met or a record lost or gained an answer, 2 on bad usage.
set -euo pipefail
build=${BUILD:-build}
uxa=${UXA:-$build/uxa}
for program in "$build/serve-load" "$uxa"; do
    if [ ! -x "$program" ]; then
        echo "serve-load.sh: $program: not an executable (build it, or set BUILD or UXA)" >&2
        exit 2
    fi
done
# 1,000 slow connections, 1,000 pupils and the server's side of each.
ulimit -n "$(ulimit -Hn)"
if [ "$(ulimit -n)" != unlimited ] && [ "$(ulimit -n)" -lt 4096 ]; then
    echo "serve-load.sh: open files are limited to $(ulimit -n); the load needs 4096" >&2
    exit 2
fi
if [ -n "${WORK:-}" ]; then
    work=$WORK
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
"$build/serve-load" "$(realpath "$uxa")" "$work" "$@"
