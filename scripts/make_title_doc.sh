#!/bin/sh
# Remakes demo/TITLE.DOC, the demo installation's report template, from the
# text demo/TITLE.DOC.utf8 (one paragraph a line) with a headless
# LibreOffice Writer. The .doc is committed, so building needs no office.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/demo/TITLE.DOC.utf8" "$work/TITLE.txt"
soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
  --infilter="Text (encoded):UTF8,LF,," --convert-to 'doc:MS Word 97' \
  --outdir "$work" "$work/TITLE.txt" >/dev/null
cp "$work/TITLE.doc" "$root/demo/TITLE.DOC"
