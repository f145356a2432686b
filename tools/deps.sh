#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only those missing.
set -euo pipefail
PKGS=(cmake ninja-build g++ lld pkg-config ccache
      qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
      libsqlite3-dev zlib1g-dev libxlsxwriter-dev libminizip-dev libsodium-dev libcurl4-openssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev libcups2-dev
      poppler-utils mdbtools postgresql-15 postgresql-client-15 fonts-dejavu-core fonts-liberation2
      qt6-translations-l10n xvfb xauth
      libgmime-3.0-dev dovecot-imapd openssl)
# The raw PostgreSQL placement baseline (bench/) is a libpq program.
PKGS+=(libpq-dev)
# Office files and PDFs the tests read back with programs nobody here wrote.
PKGS+=(python3-openpyxl python3-xlwt python3-docx qpdf)
# xmllint checks that every part the program writes is well-formed XML.
PKGS+=(libxml2-utils)
# Workbooks the senders make with a spreadsheet program: the round-trip tests have LibreOffice
# write them and read the answers back.
PKGS+=(libreoffice-calc-nogui libreoffice-writer-nogui)
# The same workbooks written as .xls by the other programs senders use: Gnumeric (ssconvert),
# Perl's Spreadsheet::WriteExcel and, through npm, SheetJS (the corpus test of the readers).
PKGS+=(gnumeric libspreadsheet-writeexcel-perl)
command -v npm >/dev/null || PKGS+=(nodejs npm)
# Local times follow the zone rules (the tests check dates around Mexico's old changes).
PKGS+=(tzdata)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Instalando paquetes: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# SheetJS comes from the npm registry, into the folder the tests look in.
top=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -d "$top/tests/node/node_modules/xlsx" ]; then
  npm install --prefix "$top/tests/node" --no-audit --no-fund --silent
fi
