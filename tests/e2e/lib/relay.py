"""A slow link between the workstations' mounts and the file server: a TCP relay that holds every chunk
for half the round trip in each direction, in order, as a network of that round trip would. Threads
that sleep to the moment rather than an event loop, whose waits are rounded up to whole milliseconds.

  relay.py <listen port> <server port> <round trip ms>   relays 127.0.0.1:<listen> to 127.0.0.1:<server>
  relay.py --measure [round trip ms]                     prints what the relay adds to a round trip
"""

import queue
import socket
import statistics
import sys
import threading
import time


kEarly = 0.0003


def pipe(source, sink, delay):
    """Copies one direction; each chunk goes once it is `delay` seconds old, in the order read."""
    chunks = queue.SimpleQueue()

    def sender():
        while True:
            due, data = chunks.get()
            if not data:
                break
            # A sleeping thread wakes late by a tenth of a millisecond or more on a busy machine: it
            # sleeps to a little before the moment and yields until it.
            wait = due - time.monotonic()
            if wait > kEarly:
                time.sleep(wait - kEarly)
            while time.monotonic() < due:
                time.sleep(0)
            try:
                sink.sendall(data)
            except OSError:
                break
        try:
            sink.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    thread = threading.Thread(target=sender, daemon=True)
    thread.start()
    while True:
        try:
            data = source.recv(1 << 16)
        except OSError:
            data = b""
        chunks.put((time.monotonic() + delay, data))
        if not data:
            break
    thread.join()


def connect(client, server_port, delay):
    try:
        server = socket.create_connection(("127.0.0.1", server_port))
    except OSError:
        client.close()
        return
    for end in (client, server):
        end.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    back = threading.Thread(target=pipe, args=(server, client, delay), daemon=True)
    back.start()
    pipe(client, server, delay)
    back.join()
    client.close()
    server.close()


def listener(port):
    sock = socket.socket()
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("127.0.0.1", port))
    sock.listen(512)
    return sock


def relay(sock, server_port, round_trip_ms):
    delay = round_trip_ms / 2000
    while True:
        client, _ = sock.accept()
        threading.Thread(target=connect, args=(client, server_port, delay), daemon=True).start()


def measure(round_trip_ms):
    """Median round trip of a small message to an echo server, straight and through the relay."""
    echo = listener(0)

    def serve_echo():
        while True:
            conn, _ = echo.accept()
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=lambda c=conn: [c.sendall(d) for d in iter(lambda: c.recv(1 << 16), b"")],
                             daemon=True).start()

    threading.Thread(target=serve_echo, daemon=True).start()
    front = listener(0)
    threading.Thread(target=relay, args=(front, echo.getsockname()[1], round_trip_ms), daemon=True).start()

    def pings(port, count):
        conn = socket.create_connection(("127.0.0.1", port))
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        times = []
        for _ in range(count):
            start = time.perf_counter()
            conn.sendall(b"x" * 64)
            got = 0
            while got < 64:
                got += len(conn.recv(64 - got))
            times.append(time.perf_counter() - start)
        conn.close()
        return statistics.median(times) * 1e6

    count = 2000 if round_trip_ms == 0 else 100
    straight = pings(echo.getsockname()[1], count)
    relayed = pings(front.getsockname()[1], count)
    print(f"relay at {round_trip_ms:g} ms: a round trip takes {relayed:.0f} us against {straight:.0f} us"
          f" straight, {relayed - straight - round_trip_ms * 1000:.0f} us more than asked (medians of {count})")


def main():
    if sys.argv[1] == "--measure":
        measure(float(sys.argv[2]) if len(sys.argv) > 2 else 0)
    else:
        relay(listener(int(sys.argv[1])), int(sys.argv[2]), float(sys.argv[3]))


if __name__ == "__main__":
    main()
