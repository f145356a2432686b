#!/usr/bin/env bash
# Installs what is missing, builds, starts a private PostgreSQL server and runs every test; then
# builds the benchmarks, so that they keep compiling without holding up the first test.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/deps.sh"
KV_TARGETS=kv_pruebas "$top/tools/build.sh"

pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
pgdir=$(mktemp -d /tmp/kv-pg.XXXXXX)
chown postgres "$pgdir" 2>/dev/null || true
asPg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
stopPg() { asPg "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$pgdir"; }
trap stopPg EXIT
port=$((20000 + RANDOM % 20000))
asPg "$pgbin/initdb" -D "$pgdir/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
# Roles other than the company's and the administrator's (the SQL console's) log in with their
# password, as on a real server, so that a wrong or lost one shows.
printf '%s\n' "local all all trust" "host all kronvale 127.0.0.1/32 trust" "host all postgres 127.0.0.1/32 trust" \
  "host all all 127.0.0.1/32 scram-sha-256" | asPg tee "$pgdir/data/pg_hba.conf" >/dev/null
asPg "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/log" -w \
  -o "-p $port -k $pgdir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" start >/dev/null
# The tests run as a company's user is meant to be set up (README, "PostgreSQL companies"): not a
# superuser, owner of its database, allowed to make databases and nothing more (no CREATEROLE).
# What needs an administrator (the SQL console's user) the tests do through the server's own.
asPg "$pgbin/psql" -q -h 127.0.0.1 -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 \
  -c "CREATE ROLE kronvale LOGIN CREATEDB" -c "CREATE DATABASE kronvale OWNER kronvale" >/dev/null
export KRONVALE_TEST_PG="host=127.0.0.1 port=$port user=kronvale dbname=kronvale"
export KRONVALE_TEST_PG_ADMIN="host=127.0.0.1 port=$port user=postgres dbname=postgres"
echo "PostgreSQL de pruebas en el puerto $port"

cd "$top/build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
echo "Compilando los programas de medición (bench/)"
"$top/tools/build.sh"
