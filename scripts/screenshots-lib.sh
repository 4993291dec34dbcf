# Shared by the screenshot scripts: builds a screenshot program of tests/app
# and runs it under Xvfb in Chinese, English and Japanese at scale 1, 1.25
# and 2, into screenshots/<prefix>-<lang>-<scale>/.
# Usage (sourced): shoot_all_languages TARGET PREFIX [build-dir]
shoot_all_languages() {
  local target="$1" prefix="$2"
  local top
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  local build="${3:-$top/build}"
  cmake --build "$build" --target "$target" >/dev/null
  local program="$build/tests/app/$target"
  local lang scale out
  for lang in zh en ja; do
    for scale in 1 1.25 2; do
      out="$top/screenshots/$prefix-$lang-$scale"
      rm -rf "$out"
      QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 2800x1700x24" \
        "$program" --scale "$scale" --lang "$lang" --out "$out"
      echo "$out"
    done
  done
}
