# Shell helpers for tests that run the programs for real: a virtual display
# and a private print scheduler. Source this file; both add the processes
# they start to the array "pids" for the caller's cleanup.

# start_xvfb WIDTHxHEIGHTxDEPTH: an Xvfb of our own on the first free display
# number from ORVANE_TEST_DISPLAY_BASE (90 unless set) on, so that tests that
# run at the same time, or other servers, are never shared. Sets DISPLAY.
start_xvfb() {
    local n=${ORVANE_TEST_DISPLAY_BASE:-90}
    local last=$((n + ${ORVANE_TEST_DISPLAY_COUNT:-40}))
    for (( ; n < last; n++)); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "$1" -nolisten tcp -ac > /dev/null 2>&1 &
        local pid=$!
        for _ in $(seq 200); do
            kill -0 "$pid" 2> /dev/null || break
            # Ours only when the lock names our server.
            if [ "$(tr -d ' \n' 2> /dev/null < "/tmp/.X$n-lock")" = "$pid" ] \
                && DISPLAY=":$n" xdpyinfo > /dev/null 2>&1; then
                pids+=("$pid")
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.05
        done
        kill "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
    done
    echo "no free display from :${ORVANE_TEST_DISPLAY_BASE:-90} on" >&2
    return 1
}

# start_private_cups FOLDER QUEUE: a CUPS scheduler with its files in FOLDER
# and one queue, printing to /dev/null, made the default. Sets CUPS_SERVER.
start_private_cups() {
    local cups=$1
    mkdir -p "$cups"/{spool,cache,state,log,tmp}
    chmod 755 "$cups"
    cat > "$cups/cupsd.conf" <<CONF
Listen $cups/cups.sock
Browsing No
WebInterface No
LogLevel warn
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
    cat > "$cups/cups-files.conf" <<CONF
ServerRoot $cups
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root
CONF
    cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
    pids+=($!)
    export CUPS_SERVER=$cups/cups.sock
    for _ in $(seq 100); do [ -S "$CUPS_SERVER" ] && break; sleep 0.05; done
    lpadmin -p "$2" -v file:///dev/null -E
    lpadmin -d "$2"
}
