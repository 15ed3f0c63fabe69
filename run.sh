#!/usr/bin/env bash
# Installs what is missing, builds, and starts the sample game. Arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install.sh
echo "== Building"
cmake --preset release >/dev/null
cmake --build --preset release --target quorlen sample

echo "== Starting the sample"
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
/usr/bin/python3 sample/servers/game_server.py &
# The content host prints its address once it listens.
coproc content { exec /usr/bin/python3 sample/servers/content_host.py build/release/host; }
read -r address <&"${content[0]}"
build/release/quorlen --set "RemotaAssetsUrl=$address" "$@"
