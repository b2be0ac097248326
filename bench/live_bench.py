#!/usr/bin/env python3
"""regview on a live target against gdb, in one run.

Boots the firmware that waits at its end (bit-manip-firmware-waits.elf)
under QEMU's mps2-an385 board with its GDB server on a port of 127.0.0.1,
then times, in turn, from start to exit:

  regview --svd firmware/cmsdk_uart.svd --gdb HOST:PORT UART0
      reads and decodes every register of UART0 that may be read
  gdb-multiarch -batch -nx -ex 'target remote HOST:PORT'
      -ex 'x/4wx 0x40004004' -ex 'x/12wx 0x40004fd0' -ex detach
      the same words, read and printed in hex

and prints the medians and their ratio. Each program also runs once
through a proxy that counts the packets it sends, for the packets per
register. Both leave the target running.

  bench/live_bench.py REGVIEW FIRMWARE [--runs N] [--qemu PATH] [--gdb PATH]
"""

import argparse
import os
import pathlib
import select
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = pathlib.Path(__file__).resolve().parent.parent
SVD = SOURCE / "firmware" / "cmsdk_uart.svd"
TRANSCRIPT = SOURCE / "tests" / "fixtures" / "transcript.txt"
# UART0's registers that regview reads: STATE, CTRL, INTSTATUS, BAUDDIV,
# then PID4 to CID3 (not DATA, which reading changes, nor the write-only
# INTCLEAR).
READ_REGISTERS = 16
GDB_READS = ["x/4wx 0x40004004", "x/12wx 0x40004fd0"]


def start_qemu(qemu, firmware, folder):
    """QEMU with the firmware, its GDB server on a socket bound here."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    port = listener.getsockname()[1]
    fd = listener.fileno()
    os.set_inheritable(fd, True)
    uart = folder / "uart0.txt"
    process = subprocess.Popen(
        [qemu, "-M", "mps2-an385", "-nographic", "-monitor", "none",
         "-serial", f"file:{uart}",
         "-chardev", f"socket,id=gdb,fd={fd},server=on,wait=off,nodelay=on",
         "-gdb", "chardev:gdb", "-kernel", str(firmware)],
        pass_fds=(fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    listener.close()
    size = TRANSCRIPT.stat().st_size
    deadline = time.monotonic() + 30
    while not uart.exists() or uart.stat().st_size < size:
        if time.monotonic() > deadline or process.poll() is not None:
            process.kill()
            sys.exit("the firmware did not send its transcript under QEMU")
        time.sleep(0.02)
    return process, f"127.0.0.1:{port}"


def regview_command(regview, server):
    return [regview, "--svd", str(SVD), "--gdb", server, "UART0"]


def gdb_command(gdb, server):
    command = [gdb, "-batch", "-nx", "-ex", f"target remote {server}"]
    for read in GDB_READS:
        command += ["-ex", read]
    return command + ["-ex", "detach"]


def run(command):
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"{command[0]} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout


class PacketCounter:
    """A proxy to the server that counts the packets its client sends."""

    def __init__(self, server):
        host, port = server.rsplit(":", 1)
        self.target = (host, int(port))
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.server = f"127.0.0.1:{self.listener.getsockname()[1]}"
        self.packets = 0
        self.memory = 0
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        client, _ = self.listener.accept()
        upstream = socket.create_connection(self.target)
        pending = b""
        while True:
            ready, _, _ = select.select([client, upstream], [], [])
            if client in ready:
                data = client.recv(65536)
                if not data:
                    break
                pending += data
                # Each packet starts with '$' and ends two bytes after '#'.
                while b"$" in pending:
                    start = pending.index(b"$")
                    end = pending.find(b"#", start)
                    if end < 0 or len(pending) < end + 3:
                        break
                    self.packets += 1
                    self.memory += pending[start + 1:start + 2] == b"m"
                    pending = pending[end + 3:]
                upstream.sendall(data)
            if upstream in ready:
                data = upstream.recv(65536)
                if not data:
                    break
                client.sendall(data)
        client.close()
        upstream.close()

    def finish(self):
        self.thread.join(timeout=10)
        self.listener.close()
        return self.packets, self.memory


def count_packets(command_for, server):
    counter = PacketCounter(server)
    run(command_for(counter.server))
    return counter.finish()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("regview", help="the regview program")
    parser.add_argument("firmware", help="bit-manip-firmware-waits.elf")
    parser.add_argument("--runs", type=int, default=21, help="runs of each (21)")
    parser.add_argument("--qemu", default="qemu-system-arm", help="QEMU (qemu-system-arm)")
    parser.add_argument("--gdb", default="gdb-multiarch", help="gdb (gdb-multiarch)")
    args = parser.parse_args()
    for tool in (args.qemu, args.gdb):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} not found")

    with tempfile.TemporaryDirectory() as folder:
        qemu, server = start_qemu(args.qemu, pathlib.Path(args.firmware), pathlib.Path(folder))
        try:
            # Both read the same words: the first of gdb's lines is STATE to BAUDDIV.
            words = run(gdb_command(args.gdb, server))
            if "0x00000001\t0x00000000\t0x000000d9" not in words:
                sys.exit(f"gdb did not read UART0 as the firmware set it up:\n{words}")
            if "  TXEN [0:0]: 1\n" not in run(regview_command(args.regview, server)):
                sys.exit("regview did not read UART0 as the firmware set it up")
            times = {"regview": [], "gdb": []}
            for _ in range(args.runs):
                for name, command in (("regview", regview_command(args.regview, server)),
                                      ("gdb", gdb_command(args.gdb, server))):
                    start = time.perf_counter()
                    run(command)
                    times[name].append(time.perf_counter() - start)
            packets = {
                "regview": count_packets(lambda s: regview_command(args.regview, s), server),
                "gdb": count_packets(lambda s: gdb_command(args.gdb, s), server),
            }
        finally:
            qemu.kill()
            qemu.wait()

    medians = {name: statistics.median(t) for name, t in times.items()}
    print(f"UART0 from QEMU, {READ_REGISTERS} registers, medians of {args.runs} runs in turn")
    for name in ("regview", "gdb"):
        total, memory = packets[name]
        print(f"  {name:8} {medians[name] * 1000:8.2f} ms   {total:3} packets, {memory} memory "
              f"reads: {total / READ_REGISTERS:.2f} packets a register")
    print(f"  regview is {medians['gdb'] / medians['regview']:.1f} times as fast as gdb")


if __name__ == "__main__":
    main()
