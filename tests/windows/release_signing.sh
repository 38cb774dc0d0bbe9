#!/bin/sh
# The release step signs korrin.exe only when given a certificate: without
# KORRIN_SIGN_PFX the zip's exe carries no signature and the output says it
# is not signed; with a (self-made) PKCS#12 file and its password the zip's
# exe carries an Authenticode signature. Exit 77 (skipped) without openssl
# or osslsigncode.
# usage: release_signing.sh MAKE_RELEASE.py KORRIN.EXE README-ja.txt OBJDUMP
set -eu
make_release=$1
exe=$2
readme=$3
objdump=$4
for tool in openssl osslsigncode; do
  command -v "$tool" > /dev/null || { echo "SKIP: no $tool"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# The size of the PE's certificate table, from the zip's exe.
signature_bytes() {
  rm -rf "$work/out"
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("korrin.exe", sys.argv[2])' "$work/r.zip" "$work/out"
  "$objdump" -p "$work/out/korrin.exe" | sed -n 's/^Entry 4 [0-9a-f]* \([0-9a-f]*\) Security Directory$/\1/p'
}

cp "$exe" "$work/korrin.exe"
env -u KORRIN_SIGN_PFX python3 "$make_release" "$work/r.zip" "$work/korrin.exe" "$readme" > "$work/said"
cat "$work/said"
grep -qxF "korrin.exe is not signed (KORRIN_SIGN_PFX is not set)" "$work/said" || fail "the output does not say it is not signed"
[ "$(signature_bytes)" = "00000000" ] || fail "an exe built without a certificate carries a signature"

openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=korrin test" -days 2 -keyout "$work/key.pem" \
  -out "$work/cert.pem" > /dev/null 2>&1
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout pass:s3cret -out "$work/test.pfx"
cp "$exe" "$work/korrin.exe"
KORRIN_SIGN_PFX=$work/test.pfx KORRIN_SIGN_PASSWORD=s3cret python3 "$make_release" "$work/r.zip" "$work/korrin.exe" \
  "$readme" > "$work/said"
cat "$work/said"
grep -qxF "korrin.exe signed with the certificate in $work/test.pfx" "$work/said" || fail "the output does not say it is signed"
bytes=$(signature_bytes)
[ -n "$bytes" ] && [ "$bytes" != "00000000" ] || fail "the signed exe carries no signature"
osslsigncode extract-signature -in "$work/out/korrin.exe" -out "$work/sig" > /dev/null 2>&1 ||
  fail "no Authenticode signature can be read from the signed exe"

# A wrong password fails the step instead of shipping an unsigned exe.
cp "$exe" "$work/korrin.exe"
if KORRIN_SIGN_PFX=$work/test.pfx KORRIN_SIGN_PASSWORD=wrong python3 "$make_release" "$work/r2.zip" "$work/korrin.exe" \
  "$readme" > /dev/null 2>&1; then
  fail "signing with a wrong password did not fail the release step"
fi

[ "$failures" -eq 0 ]
