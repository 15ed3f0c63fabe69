#!/usr/bin/env bash
# Fuzzes the parsers of outside bytes side by side: fuzz.sh [seconds [target...]]. What it finds is left in
# build/fuzz/<target>/; turn that into an ordinary test.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
targets=("${@:2}")
((${#targets[@]})) || targets=(manifest bundle scene record bundle_info rich_text json json_schema json_pattern sproto_schema sproto_decode sproto_unpack)

scripts/install.sh libclang-rt-14-dev
cmake --preset release >/dev/null
cmake --build --preset release --target sample
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Hex to bytes, in a file.
bytes() { printf "$(sed 's/../\\x&/g' <<<"$1")" >"$2"; }

# The worked examples of tests/support/sproto_examples.h: the schema, then each message encoded and packed.
examples() { sed -n "/$1/,/;/p" tests/support/sproto_examples.h | grep -o '"\([0-9a-f][0-9a-f]\)\+"' | tr -d '"'; }

seed() {
  case $1 in
    sproto_schema) bytes "$(examples kSchemaHex | tr -d '\n')" "$2/schema" ;;
    sproto_decode) examples kMessages | awk 'NR % 2' | while read -r hex; do bytes "$hex" "$2/$hex"; done ;;
    sproto_unpack) examples kMessages | awk 'NR % 2 == 0' | while read -r hex; do bytes "$hex" "$2/$hex"; done ;;
    manifest) for file in build/release/host/assets/*.manifest; do tail -n +2 "$file" >"$2/${file##*/}"; done ;;
    bundle) find build/release/host -name '*.bundle' -size -16k -exec cp {} "$2" \; ;;
    scene) find sample -name '*.prefab' -size -8k -exec cp {} "$2" \; ;;
    record) printf '\1\0\0\0\1\0\0\0k\1\0\0\0v' >"$2/map" ;;
    bundle_info) printf 'ABFIS\1\0\0\0ABFIABFDIABFLI' >"$2/tags" ;;
    json)
      find sample -name '*.prefab' -size -4k -exec cp {} "$2" \;
      printf '{"properties":{"a":{"type":"integer","minimum":1},"b":{"pattern":"^x+$"}},"required":["a"]}' >"$2/schema"
      ;;
    json_schema)
      printf '{"properties":{"a":{"$ref":"#/definitions/n"},"b":{"pattern":"^x{2,}$"}},"definitions":{"n":{"type":"integer",'\
'"minimum":1}},"items":[{"enum":[1,"x"]},{"not":{"type":"string"}}],"additionalItems":false}\0{"a":0,"b":"xx"}' \
        >"$2/properties"
      printf '{"allOf":[{"$ref":"#"}],"patternProperties":{"^[a-z]+$":{"anyOf":[{"maxLength":3},{"type":"array"}]}},'\
'"dependencies":{"a":["b"],"c":{"required":["d"]}},"oneOf":[{"minProperties":1},{"uniqueItems":true}]}\0[[1],[1]]' \
        >"$2/combined"
      printf '{"uniqueItems":true,"items":{"enum":[1,{"a":[0],"b":-0.0},18446744073709551615]},"patternProperties":'\
'{"^a":{"type":"string"}},"properties":{"b":{"multipleOf":3,"minimum":-1}},"additionalProperties":false}'\
'\0[1.0,{"b":-0.0,"a":[0]},18446744073709551615,{"a":[0],"b":-0.0}]' >"$2/equal"
      ;;
    json_pattern)
      printf '^[a-z]{1,3}(\\.[^a]|b?)*$\0ab.x\0\0abcd' >"$2/counts"
      printf 'a(*b)|^\xc3\xa9{2}\0\xc3\xa9\xc3\xa9\0ab' >"$2/quirks"
      ;;
    rich_text) printf 'a <color=#FF000080>汉字</color> <color=red>b-c\n</color><a href=1>d</a>' >"$2/tags" ;;
  esac
}

# The fuzzer ends the process without shutting the engine down.
export ASAN_OPTIONS=detect_leaks=0
for target in "${targets[@]}"; do
  mkdir -p "build/fuzz/$target/corpus"
  seed "$target" "build/fuzz/$target/corpus"
  (cd "build/fuzz/$target" && QUORLEN_FUZZ=$target ../quorlen-fuzz corpus -max_total_time="$seconds" -timeout=20 \
    -max_len=8192 -close_fd_mask=3 >log 2>&1) &
done

status=0
for target in "${targets[@]}"; do wait -n || status=1; done
for target in "${targets[@]}"; do echo "$target: $(grep -E 'SUMMARY|DONE' "build/fuzz/$target/log" | head -n 1)"; done
exit $status
