# The clang-format that lays out the tree; sourced by format.sh and format-check.sh.
# Each major version lays out some code differently, so the layout is that of one:
# Debian's clang-format 14, or the one CLANG_FORMAT names, which must be a 14 as well.
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
if ! command -v "$CLANG_FORMAT" > /dev/null; then
  echo "missing: $CLANG_FORMAT (the package clang-format, version 14)" >&2
  exit 1
fi
clang_format_version=$("$CLANG_FORMAT" --version)
if [[ ! $clang_format_version =~ version\ 14\. ]]; then
  echo "$CLANG_FORMAT is not clang-format 14 ($clang_format_version); set CLANG_FORMAT" >&2
  exit 1
fi
