# Sourced by the package scripts, after setting $root: the time that every file of a package
# carries, so that two builds of one commit give the same bytes. It is the last commit's time
# (outside a git checkout, the top changelog entry's), unless SOURCE_DATE_EPOCH is set already.
# Zip entries hold local times: the package scripts work in UTC.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/packaging/linux/changelog" -STimestamp)
fi
export SOURCE_DATE_EPOCH
export TZ=UTC
