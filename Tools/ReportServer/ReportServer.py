#!/usr/bin/env python3
"""The test report server: an HTTPS server on 127.0.0.1 that takes the report tool's upload.

It prints "listening on 127.0.0.1:<port>" once it listens, then keeps every request it gets:
<record>/request-<n>.head holds the head as its raw lines came (CR LF and all) and
<record>/request-<n>.body exactly Content-Length bytes of the body. How it answers is the mode:

  ok                answers 200 with a short text (or --answer-bytes bytes)
  error             answers 500
  close-after-head  closes once the head is read, before the body
  close-after-body  closes once the body is read, without an answer
  short-body        answers 200 announcing 100 bytes of body and sends 10, then closes
  silent            reads the body, then says nothing and keeps the connection open
  stall             reads the head, then reads nothing more and says nothing

It runs until it is killed.
"""
import argparse
import os
import socket
import socketserver
import ssl
import sys
import threading

MAX_HEAD = 65536


class ReportServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, options):
        self.options = options
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(options.cert, options.key)
        self.count = 0
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", options.port), RequestHandler)

    def next_number(self):
        with self.lock:
            self.count += 1
            return self.count


class RequestHandler(socketserver.BaseRequestHandler):
    def handle(self):
        server = self.server
        try:
            conn = server.context.wrap_socket(self.request, server_side=True)
        except (ssl.SSLError, OSError):
            return  # a client that does not trust us ends the handshake
        try:
            self.serve(conn)
        except (ssl.SSLError, OSError):
            pass
        finally:
            try:
                conn.close()
            except OSError:
                pass

    def serve(self, conn):
        options = self.server.options
        reader = conn.makefile("rb")
        head = b""
        length = 0
        while len(head) < MAX_HEAD:
            line = reader.readline(MAX_HEAD)
            if not line:
                return
            head += line
            if line in (b"\r\n", b"\n"):
                break
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value.strip() or b"0")
        number = self.server.next_number()
        record = options.record
        if record:
            with open(os.path.join(record, "request-%d.head" % number), "wb") as f:
                f.write(head)
        mode = options.mode
        if mode == "close-after-head":
            conn.shutdown(socket.SHUT_RDWR)
            return
        if mode == "stall":
            threading.Event().wait()
        body = reader.read(length) if length else b""
        if record:
            with open(os.path.join(record, "request-%d.body" % number), "wb") as f:
                f.write(body)
        if mode == "close-after-body":
            conn.shutdown(socket.SHUT_RDWR)
            return
        if mode == "silent":
            threading.Event().wait()
        if mode == "short-body":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789")
            return
        if mode == "error":
            status, text = b"500 Internal Server Error", b"failed\n"
        else:
            status = b"200 OK"
            text = (b"0123456789abcdef" * (options.answer_bytes // 16 + 1))[: options.answer_bytes] \
                if options.answer_bytes else b"received\n"
        conn.sendall(b"HTTP/1.1 " + status + b"\r\nContent-Type: text/plain\r\nContent-Length: "
                     + str(len(text)).encode() + b"\r\nConnection: close\r\n\r\n" + text)


def main():
    parser = argparse.ArgumentParser(description="the test report server")
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--mode", default="ok",
                        choices=["ok", "error", "close-after-head", "close-after-body", "short-body",
                                 "silent", "stall"])
    parser.add_argument("--record", default="")
    parser.add_argument("--answer-bytes", type=int, default=0)
    options = parser.parse_args()
    server = ReportServer(options)
    print("listening on 127.0.0.1:%d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
