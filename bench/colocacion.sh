#!/usr/bin/env bash
# Placement speed in one run, as ratios against the raw C programs: one transaction per punch on
# SQLite and on two private PostgreSQL servers (test settings as test.sh starts them, and durable:
# fsync, synchronous_commit and full page writes on), the punch-file import against one raw
# transaction on each engine, and the 1, 2 and 4-workstation figures on both engines. Medians of
# KV_BENCH_REPETICIONES (3). The machine's load is printed before and after: compare on a quiet one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench=${KV_BENCH_DIR:-$top/build/bench}
reps=${KV_BENCH_REPETICIONES:-3}
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
asPg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
dirs=()
stopAll() { for d in "${dirs[@]}"; do asPg "$pgbin/pg_ctl" -D "$d/data" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$d"; done; }
trap stopAll EXIT
# startPg <options>: a private server; prints its connection text.
startPg() {
  local d port
  d=$(mktemp -d /tmp/kv-pgbench.XXXXXX)
  chown postgres "$d" 2>/dev/null || true
  port=$((20000 + RANDOM % 20000))
  asPg "$pgbin/initdb" -D "$d/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
  asPg "$pgbin/pg_ctl" -D "$d/data" -l "$d/log" -w -o "-p $port -k $d -c listen_addresses=127.0.0.1 -c max_connections=50 $*" start >/dev/null
  dirs+=("$d")
  pgConn="host=127.0.0.1 port=$port user=postgres dbname=postgres"
}
startPg -c fsync=off -c synchronous_commit=off -c full_page_writes=off
prueba=$pgConn
startPg -c fsync=on -c synchronous_commit=on -c full_page_writes=on
durable=$pgConn

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
echo "== one transaction per punch"
KRONVALE_TEST_PG=$prueba KV_BENCH_PG_DURABLE=$durable KV_BENCH_REPETICIONES=$reps "$bench/bench_colocacion"
echo "== punch-file import, against one raw transaction for the file (SQLite, PostgreSQL test settings)"
env -u KV_BENCH_EMPLEADOS KRONVALE_TEST_PG="$prueba" KV_BENCH_REPETICIONES=$reps "$bench/bench_importa_archivo"
echo "== several workstations (punches per second of the whole company)"
KRONVALE_TEST_PG=$prueba "$bench/bench_estaciones" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
  --benchmark_filter='_median|Estaciones' 2>/dev/null | grep -E '^(BM_|-)|Benchmark' | grep -E 'median|Benchmark|^-' || true
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
