#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (the database is made when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec "${BUILD_DIR:-build}/orvane" "$@"
