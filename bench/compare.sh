#!/usr/bin/env bash
# orvane-qr-make against qrencode, zint and segno (Debian's), whole processes:
# time as medians of interleaved A/B pairs, file sizes, batch throughput.
#   bench/compare.sh [--quick] [MAKER]
# MAKER defaults to build/cli/orvane-qr-make (run after a Release build).
# --quick: 3 pairs a job and a batch of 200, only to show the script runs.
# Needs qrencode, zint and python3-segno; exits 77 naming the first
# one missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=0
if [ "${1:-}" = "--quick" ]; then
    quick=1
    shift
fi
make=$(realpath "${1:-$root/build/cli/orvane-qr-make}")
python=/usr/bin/python3 # segno is Debian's, for Debian's Python
for tool in qrencode zint "$make"; do
    command -v "$tool" > /dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
"$python" -c 'import segno' 2> /dev/null || { echo "skipped: python3-segno is missing"; exit 77; }
runs=${RUNS:-31}
lines=10000
if [ $quick = 1 ]; then
    runs=3
    lines=200
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$out"

# Byte-mode texts of the most characters versions 1, 10 and 40 hold at
# level H (7, 119 and 1273), lowercase letters from a fixed seed.
text() { awk -v n="$1" 'BEGIN { srand(19); for (i = 0; i < n; i++) printf "%c", 97 + int(rand() * 26) }'; }
declare -A texts=([1]=$(text 7) [10]=$(text 119) [40]=$(text 1273))

# pair LABEL OURS THEIRS: the two commands (split on blanks, no shell) run
# alternately, $runs times each after a warm-up; both medians and their ratio.
pair() {
    "$python" - "$runs" "$@" <<'EOF'
import statistics, subprocess, sys, time
runs, label, commands = int(sys.argv[1]), sys.argv[2], [c.split() for c in sys.argv[3:5]]
def once(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1000
times = ([], [])
for i in range(runs + 2):
    for k in (0, 1):
        t = once(commands[k])
        if i >= 2:
            times[k].append(t)
a, b = (statistics.median(t) for t in times)
print(f"{label:<46} ours {a:7.2f} ms | theirs {b:7.2f} ms | ratio {a / b:5.2f}")
EOF
}

echo "== time: medians of $runs interleaved runs each, whole processes"
pair "--version vs qrencode -V (<= 1.1)" "$make --version" "qrencode -V"
for v in 1 10 40; do
    pair "PNG v$v scale 8 margin 4 vs qrencode (<= 1.0)" \
        "$make --scale 8 --margin 4 -o ours.png ${texts[$v]}" \
        "qrencode -l H -s 8 -m 4 -o theirs.png ${texts[$v]}"
done
pair "--symbol BMP v40 vs qrencode PNG (<= 0.8)" \
    "$make --symbol -o ours.bmp ${texts[40]}" "qrencode -l H -s 8 -m 4 -o theirs.png ${texts[40]}"

echo "== PNG bytes, margin 4 (target: ours <= the smallest peer)"
printf '%-14s %8s %8s %8s %8s  %s\n' case ours qrencode zint segno verdict
for v in 1 10 40; do
    for s in 1 2 8; do
        t=${texts[$v]}
        "$make" --scale "$s" --margin 4 -o o.png "$t"
        qrencode -l H -s "$s" -m 4 -o q.png "$t"
        # zint's --scale counts half X-dimensions in PNG; --quietzones is 4.
        zint -b 58 --secure=4 --scale="$(awk -v s="$s" 'BEGIN { print s / 2 }')" --quietzones \
            -o z.png -d "$t" > /dev/null
        "$python" -m segno.cli --error h --no-error-boost --scale "$s" --border 4 -o g.png "$t"
        read -r o q z g <<< "$(stat -c %s o.png q.png z.png g.png | tr "\n" " ")"
        least=$(printf '%s\n' "$q" "$z" "$g" | sort -n | head -1)
        printf '%-14s %8d %8d %8d %8d  %s\n' "v$v scale $s" "$o" "$q" "$z" "$g" \
            "$([ "$o" -le "$least" ] && echo ok || echo "over by $((o - least))")"
    done
done

echo "== SVG bytes, scale 8, border 4 (target: ours <= segno's, segno with its defaults:"
echo "   XML declaration included, no background; and with --no-xmldecl)"
printf '%-14s %8s %8s %12s  %s\n' case ours segno segno-nodecl verdict
for v in 1 10 40; do
    t=${texts[$v]}
    "$make" --scale 8 -o o.svg "$t"
    "$python" -m segno.cli --error h --no-error-boost --scale 8 --border 4 -o g.svg "$t"
    "$python" -m segno.cli --error h --no-error-boost --no-xmldecl --scale 8 --border 4 -o n.svg "$t"
    read -r o g n <<< "$(stat -c %s o.svg g.svg n.svg | tr "\n" " ")"
    printf '%-14s %8d %8d %12d  %s\n' "v$v" "$o" "$g" "$n" \
        "$([ "$o" -le "$g" ] && echo ok || echo "over by $((o - g))")"
done

echo "== batch: $lines distinct URLs of 40 to 80 characters to PNG at scale 4 (>= 2.5)"
awk -v lines="$lines" 'BEGIN { srand(7); for (i = 1; i <= lines; i++) {
     s = "https://www.orvane.example/item/" i "/"; n = 40 + int(rand() * 41) - length(s);
     for (j = 0; j < n; j++) s = s sprintf("%c", 97 + int(rand() * 26)); print s } }' > urls.txt
mkdir -p ours theirs
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}
a=$(seconds "$make" --batch --input urls.txt --scale 4 -o 'ours/{n:5}.png')
b=$(cd theirs && seconds zint -b QRCODE --secure=4 --scale=2 --batch --mirror --filetype=PNG \
    -i ../urls.txt)
awk -v a="$a" -v b="$b" -v n="$lines" 'BEGIN {
    printf "ours %.0f/s (%.2f s) | zint --batch %.0f/s (%.2f s) | ratio %.2f\n", n / a, a, n / b, b, b / a }'
echo "files: ours $(ls ours | wc -l), zint $(ls theirs | wc -l)"
