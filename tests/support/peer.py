"""A WebSocket server on a free loopback port, for the tests of the WebSocket client.

    peer.py talk LOG [CERTS]   answers commands; with a folder, over TLS with a certificate for "localhost" that a
                               test authority made there (ca.pem)
    peer.py silent LOG         completes the opening handshake, then reads and never writes

It prints "port N" once it listens. Each line of LOG is one thing that it saw: "got LENGTH HEAD" for a message,
where HEAD is the start of the message up to a ";" or a byte that is not printable, 40 bytes at most, and "close CODE" for the client's close.

A message of commands separated by ";" makes the talking peer act:
    say:N,M,...   send binary messages of these lengths, bytes 1 to 251 over and over
    text:WORDS    send WORDS as a text message
    echo:BYTES    send BYTES back
    all:N         send a message of length N to every connection
    close:CODE    close with this status
"""

import asyncio
import base64
import hashlib
import re
import socket
import ssl
import subprocess
import sys
import threading

import websockets


def pattern(length):
    return bytes(i % 251 + 1 for i in range(length))


class Log:
    def __init__(self, path):
        self.file = open(path, "a", buffering=1)
        self.lock = threading.Lock()

    def write(self, line):
        with self.lock:
            self.file.write(line + "\n")

    def message(self, data):
        head = re.match(rb"[\x20-\x3a\x3c-\x7e]{0,40}", data).group()
        self.write(f"got {len(data)} {head.decode()}")


def make_certificates(folder):
    def run(*arguments):
        subprocess.run(["openssl", *arguments], cwd=folder, check=True, capture_output=True)

    curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *curve, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Test authority",
        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign")
    run("req", *curve, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    with open(f"{folder}/server.ext", "w") as extensions:
        extensions.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-out", "server.pem", "-days", "2", "-extfile", "server.ext")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(f"{folder}/server.pem", f"{folder}/server.key")
    return context


async def talk(log, certificates):
    connections = set()

    async def obey(connection, command):
        verb, _, argument = command.partition(b":")
        if verb == b"say":
            for length in argument.split(b","):
                await connection.send(pattern(int(length)))
        elif verb == b"text":
            await connection.send(argument.decode())
        elif verb == b"echo":
            await connection.send(argument)
        elif verb == b"all":
            for each in list(connections):
                await each.send(pattern(int(argument)))
        elif verb == b"close":
            await connection.close(int(argument))

    async def serve(connection):
        connections.add(connection)
        try:
            async for message in connection:
                data = message.encode() if isinstance(message, str) else message
                log.message(data)
                if data.startswith(b"echo:"):
                    await obey(connection, data)
                    continue
                for command in data.split(b";"):
                    await obey(connection, command)
        except websockets.ConnectionClosed:
            pass
        finally:
            connections.discard(connection)
            if connection.close_code is not None:
                log.write(f"close {connection.close_code}")

    tls = make_certificates(certificates) if certificates else None
    async with websockets.serve(serve, "127.0.0.1", 0, ssl=tls, max_size=None) as server:
        print(f"port {server.sockets[0].getsockname()[1]}", flush=True)
        await asyncio.Future()


def read_exactly(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def hold_silently(connection, log):
    request = b""
    while b"\r\n\r\n" not in request:
        chunk = connection.recv(4096)
        if not chunk:
            return
        request += chunk
    key = re.search(rb"Sec-WebSocket-Key:\s*(\S+)", request, re.IGNORECASE).group(1)
    accept = base64.b64encode(hashlib.sha1(key + b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11").digest())
    connection.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       b"Sec-WebSocket-Accept: " + accept + b"\r\n\r\n")
    try:
        while True:
            first, second = read_exactly(connection, 2)
            length = second & 0x7F
            if length == 126:
                length = int.from_bytes(read_exactly(connection, 2), "big")
            elif length == 127:
                length = int.from_bytes(read_exactly(connection, 8), "big")
            mask = read_exactly(connection, 4) if second & 0x80 else bytes(4)
            payload = bytes(b ^ mask[i % 4] for i, b in enumerate(read_exactly(connection, length)))
            if first & 0x0F == 8:
                log.write(f"close {int.from_bytes(payload[:2], 'big')}")
            else:
                log.message(payload)
    except (EOFError, OSError):
        pass
    # Never answers, and keeps the connection until the client drops it.
    connection.close()


def silent(log):
    server = socket.create_server(("127.0.0.1", 0))
    print(f"port {server.getsockname()[1]}", flush=True)
    while True:
        connection, _ = server.accept()
        threading.Thread(target=hold_silently, args=(connection, log), daemon=True).start()


def main():
    mode, log = sys.argv[1], Log(sys.argv[2])
    if mode == "talk":
        asyncio.run(talk(log, sys.argv[3] if len(sys.argv) > 3 else None))
    elif mode == "silent":
        silent(log)
    else:
        sys.exit(f"unknown mode {mode}")


if __name__ == "__main__":
    main()
