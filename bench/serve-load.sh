#!/usr/bin/env bash
# Serves a fresh class of 30 pupils from BUILD_DIR/uxa on a free loopback port and runs
# BUILD_DIR/serve-load on it: 30 pupils practising 100 answers each at once. Prints its
# figures, then stops the server with SIGTERM, which must exit 0.
#   bench/serve-load.sh [BUILD_DIR]    (default: build; needs its uxa and serve-load)
set -euo pipefail
build=${1:-build}
pupils=30
answers=100
work=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then kill -KILL "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

"$build/uxa" --serve="$work/class" --listen=127.0.0.1:0 >"$work/start" 2>"$work/err" &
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
"$build/serve-load" "$port" "$token" "$server" "$pupils" "$answers" || status=$?

kill -TERM "$server"
stopped=0
wait "$server" || stopped=$?
server=
echo "server stopped by SIGTERM: exit status $stopped"
[ "$stopped" -eq 0 ] || status=1
exit "$status"
