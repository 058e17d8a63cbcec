#!/usr/bin/env bash
# orvane-qr-make against qrencode and zint (Debian's), whole processes:
# medians of alternating runs, file sizes, and batch throughput.
# Needs the packages qrencode and zint; run after a Release build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
make=$PWD/build/cli/orvane-qr-make
runs=${RUNS:-101}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$out"
text=$(head -c 1273 /dev/zero | tr '\0' a)

# median_ms COMMAND...: the median wall time of $runs runs, in milliseconds.
median_ms() {
    local times=()
    for ((i = 0; i < runs; i++)); do
        local start end
        start=$(date +%s%N)
        "$@" > /dev/null
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]/1000}'
}

compare() {
    local label=$1 ours=$2 theirs=$3 ourFile=$4 theirFile=$5
    local a b
    a=$(median_ms bash -c "$ours")
    b=$(median_ms bash -c "$theirs")
    printf '%-34s ours %7s ms %8d B | theirs %7s ms %8d B | ratio %s\n' "$label" "$a" \
        "$(stat -c %s "$ourFile")" "$b" "$(stat -c %s "$theirFile")" \
        "$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", a / b}')"
}

echo "version 40 at scale 8 with a quiet zone of 4, $runs runs each (medians)"
compare "PNG vs qrencode -l H -s 8 -m 4" \
    "'$make' --scale 8 -o ours.png '$text'" "qrencode -l H -s 8 -m 4 -o theirs.png '$text'" \
    ours.png theirs.png
compare "SVG vs qrencode -t SVG" \
    "'$make' --scale 8 -o ours.svg '$text'" "qrencode -t SVG -l H -s 8 -m 4 -o theirs.svg '$text'" \
    ours.svg theirs.svg

echo "batch: 10000 distinct URLs of 40 to 80 characters to PNG at scale 4"
awk 'BEGIN { srand(7); for (i = 1; i <= 10000; i++) { s = "https://www.orvane.example/item/" i "/";
     n = 40 + int(rand() * 41) - length(s); for (j = 0; j < n; j++) s = s sprintf("%c", 97 + int(rand() * 26));
     print s } }' > urls.txt
mkdir -p ours theirs single
timed() {
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN {printf "%.0f", 10000 / (ns / 1e9)}'
}
ours=$(timed "$make" --batch --input urls.txt --scale 4 -o 'ours/{n:5}.png')
rss=$( { /usr/bin/time -f %M "$make" --batch --input urls.txt --scale 4 -o 'ours/{n:5}.png'; } 2>&1 )
single=$(timed taskset -c 0 "$make" --batch --input urls.txt --scale 4 -o 'single/{n:5}.png')
theirs=$(timed bash -c "cd theirs && zint -b QRCODE --secure=4 --scale=2 --batch --mirror \
    --filetype=PNG -i ../urls.txt > /dev/null")
echo "  ours on every core: $ours/s (peak ${rss} KB); ours on one core: $single/s; zint: $theirs/s"
awk -v a="$ours" -v b="$theirs" -v c="$single" \
    'BEGIN {printf "  ratio to zint %.2f, to our single thread %.2f\n", a / b, a / c}'
echo "  files: ours $(ls ours | wc -l), zint $(ls theirs | wc -l)"
