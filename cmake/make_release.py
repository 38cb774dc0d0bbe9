#!/usr/bin/env python3
"""Packs the release zip: korrin.exe and README-ja.txt at its top level.

The exe is signed first when KORRIN_SIGN_PFX names a PKCS#12 file (its
password in KORRIN_SIGN_PASSWORD, a timestamp server in KORRIN_SIGN_TIMESTAMP,
both optional), with osslsigncode; without it the output says the exe is not
signed. Either way it prints the exe's SHA-256, by which an administrator can
allow it.

The README is written as UTF-8 with a byte-order mark and CRLF line ends,
so every Notepad on the worker's PC shows the Japanese text.

usage: make_release.py OUT.zip KORRIN.EXE README-ja.txt
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile


def sign(exe):
    pfx = os.environ.get('KORRIN_SIGN_PFX', '')
    if not pfx:
        print('korrin.exe is not signed (KORRIN_SIGN_PFX is not set)')
        return
    tool = shutil.which('osslsigncode')
    if tool is None:
        sys.exit('KORRIN_SIGN_PFX is set, but osslsigncode is not installed')
    with tempfile.TemporaryDirectory() as scratch:
        signed = os.path.join(scratch, 'korrin.exe')
        command = [tool, 'sign', '-pkcs12', pfx, '-n', 'korrin', '-h', 'sha256', '-in', exe, '-out', signed]
        password = os.environ.get('KORRIN_SIGN_PASSWORD')
        if password is not None:
            # From a file, not the command line, where other users could read it.
            secret = os.path.join(scratch, 'password')
            with open(os.open(secret, os.O_WRONLY | os.O_CREAT, 0o600), 'w') as f:
                f.write(password)
            command += ['-readpass', secret]
        timestamp = os.environ.get('KORRIN_SIGN_TIMESTAMP')
        if timestamp:
            command += ['-ts', timestamp]
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            sys.exit('korrin.exe could not be signed with %s:\n%s' % (pfx, done.stdout))
        shutil.copyfile(signed, exe)
    print('korrin.exe signed with the certificate in %s' % pfx)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    out, exe, readme = sys.argv[1:]
    sign(exe)
    with open(exe, 'rb') as f:
        print('korrin.exe SHA-256: %s' % hashlib.sha256(f.read()).hexdigest().upper())
    with open(readme, encoding='utf-8') as f:
        text = f.read().replace('\r\n', '\n').replace('\n', '\r\n')
    with zipfile.ZipFile(out, 'w', compression=zipfile.ZIP_DEFLATED) as z:
        z.write(exe, 'korrin.exe')
        z.writestr('README-ja.txt', '\ufeff'.encode('utf-8') + text.encode('utf-8'))


if __name__ == '__main__':
    main()
