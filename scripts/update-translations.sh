#!/usr/bin/env bash
# Refreshes resources/translations/*.ts from the tr() texts of the sources.
# The build only compiles the .ts files (lrelease); run this after adding or
# changing texts, then translate the new entries (linguist or an editor).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
dirs=()
for d in app theme widgets pages link model presets curves tools tests/widgets; do
  [ -d "$d" ] && dirs+=("$d")
done
for ts in resources/translations/vqd_en.ts resources/translations/vqd_ja.ts; do
  lupdate -locations none -no-obsolete -source-language zh_CN -extensions cpp,h,ui "${dirs[@]}" -ts "$ts"
done
