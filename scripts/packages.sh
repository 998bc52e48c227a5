# Installs whichever of the Debian packages named are missing: as root directly, or through sudo; with
# neither it names them and the one command that installs them, and exits 1. Sourced by the scripts that
# need packages:   install_packages WHO PACKAGE...   (WHO names the script in its messages)
install_packages() {
  local who="$1"
  shift
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local sudo=()
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    # Neither root nor sudo: say what is missing and how to get it, rather than fail on a missing sudo.
    echo "$who: these Debian packages are missing: ${missing[*]}" >&2
    echo "$who: install them as root, then run this script again:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
