# Shared by the set-up scripts: installs what the build needs and builds.
set -euo pipefail

KEL2_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KEL2_BUILD="${KEL2_BUILD:-$KEL2_ROOT/build}"

# Paths inside the checkout reach ccache relative to it, so that another clone of the same sources (a CI run
# in a fresh folder) finds what an earlier build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$KEL2_ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

kel2_install_packages()
{
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    local packages
    packages=$(grep -v '^#' "$KEL2_ROOT/scripts/debian-packages.txt" | tr '\n' ' ')
    # shellcheck disable=SC2086
    if ! dpkg -s $packages >/dev/null 2>&1; then
        $sudo apt-get update -qq
        # jackd2 asks about real-time priority unless told not to.
        echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $packages >/dev/null
    fi
    # The fonts come through npm. A machine whose Node.js came from elsewhere already has npm, and Debian's npm
    # package conflicts with such a Node.js, so Debian's is installed only where there is none.
    if ! command -v npm >/dev/null 2>&1; then
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq npm >/dev/null
    fi
}

# Builds the targets named, or without names every target of the default build (the plug-in's formats and the
# tests; the benchmarks only on request).
kel2_build()
{
    cmake -S "$KEL2_ROOT" -B "$KEL2_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$KEL2_BUILD" --parallel "$(nproc)" ${1:+--target "$@"}
}

# The editor's Exo 2 typefaces (SIL Open Font License) come from the npm package below; they are not kept in
# the repository. The tarball and every extracted file are checked against the committed SHA-256 list.
KEL2_FONTS="$KEL2_ROOT/source/resources/fonts"
KEL2_FONT_SUMS="$KEL2_ROOT/source/resources/exo2-fonts.sha256"
KEL2_FONT_PACKAGE="@expo-google-fonts/exo-2@0.4.2"

kel2_fonts_present()
{
    [ -d "$KEL2_FONTS" ] && (cd "$KEL2_FONTS" && grep -v '\.tgz$' "$KEL2_FONT_SUMS" | sha256sum --check --status)
}

kel2_fetch_fonts()
{
    kel2_fonts_present && return 0

    local work tarball weight
    work=$(mktemp -d)
    # shellcheck disable=SC2064
    trap "rm -rf '$work'" EXIT
    tarball=$(grep '\.tgz$' "$KEL2_FONT_SUMS" | awk '{ print $2 }')

    (cd "$work" && npm pack --silent --ignore-scripts "$KEL2_FONT_PACKAGE" >/dev/null)
    (cd "$work" && grep '\.tgz$' "$KEL2_FONT_SUMS" | sha256sum --check --quiet)

    mkdir "$work/fonts"
    for weight in 100Thin 300Light 400Regular 500Medium 600SemiBold 700Bold 900Black; do
        tar -xzf "$work/$tarball" -O "package/$weight/Exo2_$weight.ttf" > "$work/fonts/Exo2${weight:3}.ttf"
    done
    tar -xzf "$work/$tarball" -O package/LICENSE_FONT > "$work/fonts/OFL-Exo2.txt"
    (cd "$work/fonts" && grep -v '\.tgz$' "$KEL2_FONT_SUMS" | sha256sum --check --quiet)

    rm -rf "$KEL2_FONTS"
    mv "$work/fonts" "$KEL2_FONTS"
    rm -rf "$work"
    trap - EXIT
}
