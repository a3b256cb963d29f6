# Helpers shared by the performance measurements on X11 and under Wine. Sourced.

# Prints "wakeups <per second> cpu <percent of one core>" for process PID over SECONDS, from the
# scheduler's own counts of all its threads (/proc/PID/task/*/schedstat: time on a CPU in ns,
# time waiting, and the number of times a thread was run).
# "<ns on a CPU> <runs>" of all threads of process PID, summed.
schedstat_total() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ cpu += $1; runs += $3 } END { print cpu, runs }'
}

idle_sample() {
    local pid=$1 seconds=$2 before after
    before=$(schedstat_total "$pid")
    sleep "$seconds"
    after=$(schedstat_total "$pid")
    awk -v b="$before" -v a="$after" -v s="$seconds" 'BEGIN {
        split(b, x, " "); split(a, y, " ")
        printf "wakeups %.2f cpu %.4f\n", (y[2] - x[2]) / s, (y[1] - x[1]) / (s * 1e7)
    }'
}
