#!/usr/bin/env bash
# Runs a test program against a PostgreSQL server of its own: a cluster made by initdb in a
# temporary folder, listening only on a Unix socket in that folder. Run as root (as CI does), the
# database server runs as the unprivileged user "nobody". The program finds the database in
# GLYPHORA_TEST_POSTGRES. Exits 77 (skipped) when PostgreSQL is not installed.
#   tests/server/with_postgres.sh PROGRAM [ARGS...]
set -euo pipefail

bin=""
for candidate in /usr/lib/postgresql/*/bin; do
  if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then bin="$candidate"; fi
done
if [ -z "$bin" ] && command -v pg_ctl >/dev/null && command -v initdb >/dev/null; then
  bin="$(dirname "$(command -v pg_ctl)")"
fi
if [ -z "$bin" ]; then
  echo "with_postgres: PostgreSQL is not installed (scripts/setup installs it); skipped" >&2
  exit 77
fi

here="$PWD"
dir="$(mktemp -d "${TMPDIR:-/tmp}/glyphora-pg-XXXXXX")"
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$dir"
  as=(runuser -u nobody --)
fi
cd "$dir"
started=0
cleanup() {
  if [ "$started" -eq 1 ]; then "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true; fi
  cd /
  rm -rf "$dir"
}
trap cleanup EXIT

if ! "${as[@]}" "$bin/initdb" -D "$dir/data" -U glyphora --auth=trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log" >&2
  exit 1
fi
# No TCP port at all, and no syncs: the cluster lives as long as the test.
if ! "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-c listen_addresses='' -k $dir -c fsync=off -c max_connections=200" start >/dev/null; then
  cat "$dir/server.log" >&2
  exit 1
fi
started=1
"$bin/createdb" -h "$dir" -U glyphora glyphora_test

export GLYPHORA_TEST_POSTGRES="postgresql:///glyphora_test?host=$dir&user=glyphora"
status=0
cd "$here"
"$@" || status=$?
exit "$status"
