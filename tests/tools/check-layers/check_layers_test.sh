#!/usr/bin/env bash
# The layer check catches each kind of fault in a small tree and passes a clean one.
set -u
checker="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

write() { mkdir -p "$tree/$(dirname "$1")"; printf '%s\n' "$2" > "$tree/$1"; }

reset_tree() {
  rm -rf "${tree:?}"/*
  write core/base/str.h '#pragma once'
  write core/ui/window.h '#pragma once
#include "core/base/str.h"
class TWindow {};'
  write backend/shell/runner.h '#pragma once
#include "core/ui/window.h"
#include "platform/api/os.h"
class TRunner {};'
  write platform/api/os.h '#pragma once'
  write platform/sdl/window.cpp '#include <SDL2/SDL.h>
#include "platform/api/os.h"'
  write game/program/main.cpp '#include "platform/sdl/window.h"'
  write game/gym/model/level_model.h '#pragma once'
  write game/gym/machines/machines.cpp '#include "game/gym/model/level_model.h"'
  write game/gym/customers/customer.cpp '#include "game/gym/machines/machines.h"'
  write game/gym/level/game.cpp '#include "game/gym/customers/customer.h"'
}

failures=0
expect() {  # expect <exit status> <text the output must hold> <case name>
  output=$(python3 "$checker" "$tree" 2>&1); status=$?
  if [[ $status -ne $1 ]] || ! grep -qF -- "$2" <<<"$output"; then
    echo "FAIL: $3 (status $status)"; echo "$output"; failures=$((failures + 1))
  fi
}

reset_tree
expect 0 "dependencies point down" "clean tree"

reset_tree; write core/base/bad.cpp '#include "backend/shell/runner.h"'
expect 1 "includes the higher layer backend/" "core includes backend"

reset_tree; write core/base/bad.cpp '#include <backend/shell/runner.h>'
expect 1 "includes the higher layer backend/" "core includes backend in angle brackets"

reset_tree; write core/base/bad.cpp '#include "core/ui/window.h"'
expect 1 "core/base includes core/ui" "module includes a higher module"

reset_tree; write backend/shell/bad.cpp '#include "platform/sdl/window.h"'
expect 1 "only platform/api/ may be included" "backend includes a driver"

reset_tree; write platform/api/bad.h 'class TRunner;'
expect 1 "forward-declares TRunner" "platform header names a backend class"

reset_tree; write core/ui/bad.cpp '#include <curl/curl.h>'
expect 1 "belongs in platform/" "core includes a network header"

# The game's sprites stand below the level: no include of it, no forward declaration of its
# classes; the level may include the sprites.
reset_tree; write game/gym/level/game.h '#pragma once
#include "game/sprite/sprite_base.h"
class TGame {};'
write game/sprite/sprite_base.h '#pragma once
class TSpriteBase {};'
expect 0 "dependencies point down" "the level includes the sprites"

write game/sprite/bad.cpp '#include "game/gym/level/game.h"'
expect 1 "game/sprite/ never includes game/gym/" "a sprite includes the level"

rm "$tree/game/sprite/bad.cpp"; write game/sprite/bad.h 'class TGame;'
expect 1 "forward-declares TGame, a class of game/gym/" "a sprite names the level's class"

reset_tree; write game/gym/machines/bad.cpp '#include "game/gym/customers/customer.h"'
expect 1 "game/gym/machines includes game/gym/customers, which is not below it" "gym folder includes a higher one"

reset_tree; write game/gym/showers/bad.cpp '#include "game/gym/stations/stations.h"'
expect 1 "game/gym/showers includes game/gym/stations, which is not below it" "gym folders of one rank"

reset_tree; write game/gym/extras/bad.cpp '#include "game/gym/model/level_model.h"'
expect 1 "game/gym/extras has no gym rank" "gym folder without a rank"
# A quoted include is found beside the including file before the project root, so a path
# relative to the file counts as the header it reaches.
reset_tree; write game/gym/machines/bad.cpp '#include "../customers/customer.h"'
write game/gym/customers/customer.h '#pragma once'
expect 1 "game/gym/machines includes game/gym/customers, which is not below it" "gym folder includes a higher one by a relative path"

reset_tree; write core/base/bad.cpp '#include "../../backend/shell/runner.h"'
expect 1 "includes the higher layer backend/" "core includes backend by a relative path"

reset_tree; write game/gym/customers/customer.h '#pragma once'
write game/gym/customers/customer.cpp '#include "customer.h"
#include "../machines/machines.h"'
write game/gym/machines/machines.h '#pragma once'
expect 0 "dependencies point down" "relative includes of the own and a lower folder"

exit $((failures > 0))
