#!/usr/bin/env bash
# bench/trv/memory.sh BUILD_DIR: the peak resident memory of drvhost print for a TRV job of
# 10 000 text fields, beside its floor: a process that only builds and prints the same tinyxml2
# document (the job's label). Prints both, the ratio and the budget. Run by scripts/bench.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fields=10000
# One page of static text fields in the 7-dot font, spread over the label.
awk -v n="$fields" -v model="$PWD/models/trv-sample.ini" 'BEGIN {
  printf "{\n  \"family\": \"TRV\",\n  \"model\": \"%s\",\n  \"documentName\": \"Memory.txt\",\n", model
  printf "  \"pages\": [ { \"draw\": [\n"
  for (i = 0; i < n; i++) {
    printf "    { \"kind\": \"text\", \"x\": %d, \"y\": %d, \"font\": \"1,7,1\", \"charWidth\": 5, \"data\": \"FIELD %05d\" }%s\n",
      (i * 37) % 720, 2 + 10 * (int(i / 20) % 3), i + 1, (i + 1 < n ? "," : "")
  }
  printf "  ] } ]\n}\n"
}' > "$work/job.json"
"$dir/bin/peak_rss" "$dir/bin/drvhost" print "$work/job.json" --out "$work/units" >/dev/null 2>"$work/rss"
peak_kib=$(awk '/^peak_rss_kib/ { print $2 }' "$work/rss")
data_bytes=$(cat "$work"/units/unit-*.bin | wc -c)

# The label unit is the one whose file header gives content type 1.
label=$(grep -l -a '<content_type>1</content_type>' "$work"/units/unit-*.bin | head -1)
if ! "$dir/bin/peak_rss" "$dir/bin/trv_label_floor" "$label" 2>"$work/floor-rss"; then
  cat "$work/floor-rss" >&2
  echo "memory: the floor did not build the label's document" >&2
  exit 1
fi
floor_kib=$(awk '/^peak_rss_kib/ { print $2 }' "$work/floor-rss")

awk -v peak="$peak_kib" -v floor="$floor_kib" -v data="$data_bytes" -v n="$fields" 'BEGIN {
  limit = 3 * data / 1024 + 16 * 1024
  printf "drvhost print, %d text fields: peak RSS %.1f MiB for %.1f MiB of job data\n", n, peak / 1024, data / 1048576
  printf "floor, tinyxml2 building and printing the label: peak RSS %.1f MiB\n", floor / 1024
  printf "%-40s %8.2f x floor\n", "peak memory", peak / floor
  printf "%-40s %8.2f of 3 x job data + 16 MiB   (target <= 1.0: %s)\n", "", peak / limit, peak <= limit ? "met" : "MISSED"
  printf "%-40s %8.2f x job data\n", "", peak / (data / 1024)
}'
