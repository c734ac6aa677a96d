#!/usr/bin/env bash
# Serves a fresh class of PUPILS pupils from BUILD_DIR/uxa on a free loopback port and
# runs BUILD_DIR/serve-load on it: PUPILS pupils practising ANSWERS answers each at once,
# while SLOW connections from 127.0.0.2 and up send a byte of a request every 2 s. Prints
# its figures, then stops the server with SIGTERM, which must exit 0.
#   bench/serve-load.sh [BUILD_DIR [PUPILS [ANSWERS [SLOW]]]]
#   (defaults: build, 30, 100, 0; needs BUILD_DIR's serve-load, and its uxa unless the
#   environment's UXA names another server binary to measure)
set -euo pipefail
build=${1:-build}
pupils=${2:-30}
answers=${3:-100}
slow=${4:-0}
uxa=${UXA:-$build/uxa}
work=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then kill -KILL "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

"$uxa" --serve="$work/class" --listen=127.0.0.1:0 >"$work/start" 2>"$work/err" &
server=$!
for _ in $(seq 100); do
    [ "$(wc -l <"$work/start")" -ge 2 ] && break
    sleep 0.1
done
# Teacher: http://127.0.0.1:PORT/teacher?token=TOKEN
teacher=$(sed -n 's|^Teacher: http://127\.0\.0\.1:\([0-9]*\)/teacher?token=\(.*\)$|\1 \2|p' "$work/start")
if [ -z "$teacher" ]; then
    echo "serve-load.sh: the server did not start:" >&2
    cat "$work/start" "$work/err" >&2
    exit 1
fi
read -r port token <<<"$teacher"

for i in $(seq "$pupils"); do
    curl -sSf -o /dev/null -H "Authorization: Bearer $token" -H 'Content-Type: application/json' \
        -d "{\"name\":\"P$i\",\"pin\":\"\"}" "http://127.0.0.1:$port/api/pupils"
done

status=0
"$build/serve-load" "$port" "$token" "$server" "$pupils" "$answers" "$slow" || status=$?

kill -TERM "$server"
stopped=0
wait "$server" || stopped=$?
server=
echo "server stopped by SIGTERM: exit status $stopped"
[ "$stopped" -eq 0 ] || status=1
exit "$status"
