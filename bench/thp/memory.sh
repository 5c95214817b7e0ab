#!/usr/bin/env bash
# bench/thp/memory.sh BUILD_DIR: the peak resident memory of drvhost print for a THP job of
# 10 000 text items, beside its budget of 3 times the job data plus 16 MiB. Run by scripts/bench.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
items=10000
awk -v n="$items" -v model="$PWD/models/thp-sample.ini" 'BEGIN {
  printf "{\n  \"family\": \"THP\",\n  \"model\": \"%s\",\n  \"documentName\": \"Memory.txt\",\n", model
  printf "  \"pages\": [ { \"draw\": [\n"
  for (i = 0; i < n; i++) {
    printf "    { \"kind\": \"text\", \"x\": %d, \"y\": %d, \"font\": \"Arial\", \"height\": 30, \"charWidth\": 20, \"data\": \"FIELD %05d\" }%s\n",
      (i * 37) % 1000, (i * 11) % 500, i + 1, (i + 1 < n ? "," : "")
  }
  printf "  ] } ]\n}\n"
}' > "$work/job.json"
"$dir/bin/peak_rss" "$dir/bin/drvhost" print "$work/job.json" --out "$work/units" >/dev/null 2>"$work/rss"
peak_kib=$(awk '/^peak_rss_kib/ { print $2 }' "$work/rss")
data_bytes=$(cat "$work"/units/unit-*.bin | wc -c)
awk -v peak="$peak_kib" -v data="$data_bytes" -v n="$items" 'BEGIN {
  limit = 3 * data / 1024 + 16 * 1024
  printf "drvhost print, %d text items: peak RSS %.1f MiB for %.1f MiB of job data\n", n, peak / 1024, data / 1048576
  printf "%-40s %8.2f of 3 x job data + 16 MiB   (target <= 1.0: %s)\n", "peak memory", peak / limit, peak <= limit ? "met" : "MISSED"
}'
