# Shared by the set-up scripts: installs what the build needs and builds every target.
set -euo pipefail

KEL2_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KEL2_BUILD="${KEL2_BUILD:-$KEL2_ROOT/build}"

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
}

kel2_build()
{
    cmake -S "$KEL2_ROOT" -B "$KEL2_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$KEL2_BUILD" --parallel "$(nproc)"
}
