# Shared by the screenshot scripts: builds a screenshot program and runs it
# under Xvfb in Chinese, English and Japanese at each scale, into
# screenshots/<prefix>-<lang>-<scale>/ (screenshots/<lang>-<scale>/ with an
# empty prefix).
# Usage (sourced): shoot_all_languages TARGET FOLDER PREFIX BUILD-DIR SCALE...
#   FOLDER: where the program is built, below the build folder (tests/app)
#   BUILD-DIR: empty for build/
shoot_all_languages() {
  local target="$1" folder="$2" prefix="$3" build="$4"
  shift 4
  local top
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  build="${build:-$top/build}"
  cmake --build "$build" --target "$target" >/dev/null
  local program="$build/$folder/$target"
  local lang scale out
  for lang in zh en ja; do
    for scale in "$@"; do
      out="$top/screenshots/${prefix:+$prefix-}$lang-$scale"
      rm -rf "$out"
      QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 2800x1700x24" \
        "$program" --scale "$scale" --lang "$lang" --out "$out"
      echo "$out"
    done
  done
}
