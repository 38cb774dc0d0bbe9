#!/usr/bin/env python3
"""A DNS responder for the test site: UDP on the given address, port 53.
Answers A for the names it knows, REFUSED for the names it refuses, nothing
for the silent ones and NXDOMAIN for everything else; other record types of
a known name get an empty answer.
usage: dns_responder.py ADDRESS READY-FILE"""
import socket
import struct
import sys

KNOWN = {"example.com": "10.77.0.53"}
REFUSED = {"refused.example"}
SILENT = {"silent.example"}
NOERROR, NXDOMAIN, RCODE_REFUSED = 0, 3, 5


def question(packet):
    """The query's name (lower case), type and the bytes of the question."""
    at, labels = 12, []
    while packet[at]:
        length = packet[at]
        labels.append(packet[at + 1:at + 1 + length].decode("ascii", "replace"))
        at += 1 + length
    qtype = struct.unpack("!H", packet[at + 1:at + 3])[0]
    return ".".join(labels).lower(), qtype, packet[12:at + 5]


def answer(packet):
    ident, flags = struct.unpack("!HH", packet[:4])
    name, qtype, asked = question(packet)
    records = b""
    if name in REFUSED:
        rcode = RCODE_REFUSED
    elif name in KNOWN:
        rcode = NOERROR
        if qtype == 1:
            records = b"\xc0\x0c" + struct.pack("!HHIH", 1, 1, 60, 4) + socket.inet_aton(KNOWN[name])
    else:
        rcode = NXDOMAIN
    # Response, the query's opcode and recursion-desired bit, recursion available.
    reply_flags = 0x8000 | (flags & 0x7900) | 0x0080 | rcode
    header = struct.pack("!HHHHHH", ident, reply_flags, 1, 1 if records else 0, 0, 0)
    return header + asked + records


def main():
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((sys.argv[1], 53))
    open(sys.argv[2], "w").close()
    while True:
        packet, peer = sock.recvfrom(4096)
        try:
            if question(packet)[0] not in SILENT:
                sock.sendto(answer(packet), peer)
        except (IndexError, struct.error):
            pass


main()
