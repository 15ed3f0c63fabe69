#!/usr/bin/env bash
# Installs what is missing, builds, and starts the sample game with its two local servers. Arguments go to the client.
# Without arguments and without a display, it plays a tour of the sample offscreen.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install.sh
echo "== Building"
cmake --preset release >/dev/null
cmake --build --preset release --target quorlen sample

echo "== Starting the sample"
# Each server's first line ends with where it listens.
exec {game}< <(exec /usr/bin/python3 sample/servers/game_server.py --port 0)
servers=($!)
exec {content}< <(exec /usr/bin/python3 sample/servers/content_host.py build/release/host)
servers+=($!)
trap 'kill "${servers[@]}" 2>/dev/null || true' EXIT
read -r listening <&"$game"
read -r address <&"$content"
client=(build/release/quorlen --set "Port=${listening##* }" --set "RemotaAssetsUrl=$address")

if (($#)) || [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  "${client[@]}" "$@"
else
  echo "== There is no display: playing the tour offscreen"
  rm -rf build/tour
  "${client[@]}" --data build/tour --step 0.05 --script sample/tour/tour.lua
  echo "== Its screenshots are in $PWD/build/tour"
fi
