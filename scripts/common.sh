# Sourced by the scripts: where things are, and installing the Debian packages that are missing.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Begins each message, as scripts/test, wherever the script was run from.
script=$(basename "$(dirname "$0")")/$(basename "$0")

# Holds the Wine prefix and fetched sources. Several checkouts may share one.
cache=${PATHMOOR_CACHE:-$root/build/cache}

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

common_packages=(cmake ninja-build libboost-dev libfmt-dev)
linux_packages=("${common_packages[@]}" g++ pkg-config libgmock-dev libgtest-dev liblnk-dev
    libbfio-dev libtinyxml2-dev libarchive-dev libpcre2-dev libcli11-dev)
# A suppression for ThreadSanitizer names a function of the C library, which only its symbols name.
tsan_packages=(libc6-dbg)
windows_packages=("${common_packages[@]}" g++-mingw-w64-x86-64-posix googletest dpkg-dev wine wine64)
# Debian's default clang-tidy, 14, can parse neither std::source_location nor the range views.
lint_packages=(clang-format-14 clang-tidy-16)

say() {
    echo "$script: $*" >&2
}

fail() {
    say "$@"
    exit 2
}

is_installed() {
    [[ $(dpkg-query --show --showformat='${db:Status-Status}' "$1" 2>/dev/null) == installed* ]]
}

# install_missing PACKAGE...: says what it installs, on standard error, and reads no input. What
# apt and dpkg print is shown only when the installation fails.
install_missing() {
    if ! command -v apt-get >/dev/null; then
        say "no apt-get here; assuming that the equivalents of these are installed: $*"
        return
    fi

    local package missing=() as_root=()
    for package; do
        is_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    say "installing ${missing[*]}"
    if ((EUID != 0)); then
        local by_hand="run as root, then try again: apt-get install ${missing[*]}"
        command -v sudo >/dev/null || fail "$by_hand"
        # Asks for the password at most once, on the terminal if there is one, and not at all of a
        # user who may make the two calls below without it.
        if ! { sudo --non-interactive apt-get --version && sudo --non-interactive env true; } \
            >/dev/null 2>&1; then
            quietly sudo --validate || fail "cannot become root through sudo here; $by_hand"
        fi
        as_root=(sudo)
    fi
    quietly "${as_root[@]}" apt-get update -qq || say "going on with the package lists at hand"
    quietly "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -qq --no-install-recommends "${missing[@]}" ||
        fail "cannot install ${missing[*]}"
}

# quietly COMMAND...: runs it without input, and shows what it printed only when it fails.
quietly() {
    local output
    output=$("$@" 2>&1 </dev/null) && return
    local status=$?
    [[ -z $output ]] || printf '%s\n' "$output" >&2
    return $status
}
