"""The real program against what another local user, or a burst of signals,
can do to it: the save never writes a file of the player's through another
user's link, signals end it once with the table saved, and a flood of
connections to its socket neither spins it nor keeps its last save from
opening its files.

    python3 test_attacks.py BINARY [unittest arguments]
"""

import glob
import os
import resource
import signal
import socket
import subprocess
import sys
import time
import unittest

import harness

BINARY = None
PLAYER, OTHER = 4100, 4242  # uids without accounts, run through setpriv
SECTIONS = [f"[{i}]" for i in range(10)]


def cpu_seconds(pid):
    """User and system time the process has used, from /proc."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class AttackTest(unittest.TestCase):
    def start_game(self):
        self.desk, self.field, _ = harness.start_game(self, BINARY)
        self.rat_ini = os.path.join(self.desk.workdir, "rat.ini")

    def assert_table_saved(self):
        with open(self.rat_ini, "rb") as f:
            text = f.read().decode("gbk")
        for section in SECTIONS:
            self.assertIn(section, text)

    def test_a_burst_of_signals_ends_the_game_once_with_the_table_saved(self):
        self.start_game()
        pid = self.desk.program.pid
        end = time.monotonic() + 2
        sent = 0
        while time.monotonic() < end:
            try:
                os.kill(pid, (signal.SIGHUP, signal.SIGTERM)[sent % 2])
            except ProcessLookupError:
                break
            sent += 1
        self.assertEqual(self.desk.wait_exit(timeout=5), 0, self.desk.program_log())
        self.assert_table_saved()
        print(f"\n{sent} signals in 2 s")

    def test_a_flood_of_connections_neither_spins_the_game_nor_stops_its_last_save(self):
        limit = (1024, resource.getrlimit(resource.RLIMIT_NOFILE)[1])
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, 4096)), hard))
        desk = harness.Desktop().__enter__()
        self.addCleanup(desk.close)
        desk.log = open(os.path.join(desk.root, "program.log"), "w")
        desk.program = desk._spawn([BINARY], cwd=desk.workdir, stdout=desk.log, stderr=subprocess.STDOUT,
                                   preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE, limit))
        self.desk, self.rat_ini = desk, os.path.join(desk.workdir, "rat.ini")
        desk.wait_window("^敲洞乐$")
        path = harness.wait_until(lambda: glob.glob(os.path.join(desk.env["XDG_RUNTIME_DIR"], "burrowbop-*.sock")),
                                  what="the game's socket")[0]
        # Connections as fast as the game takes them, each left idle, for a few seconds.
        clients, waiting = [], [socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) for _ in range(1100)]
        for client in waiting:
            client.setblocking(False)
        flood_end = time.monotonic() + 4
        while waiting and time.monotonic() < flood_end:
            still = []
            for client in waiting:
                try:
                    client.connect(path)
                    clients.append(client)
                except BlockingIOError:
                    still.append(client)
                except OSError:
                    clients.append(client)
            waiting = still
            time.sleep(0.01)
        clients += waiting
        self.addCleanup(lambda: [c.close() for c in clients])
        before, started = cpu_seconds(desk.program.pid), time.monotonic()
        time.sleep(3)
        used = cpu_seconds(desk.program.pid) - before
        self.assertLess(used, 0.3 * (time.monotonic() - started), "the game spins")
        desk.program.send_signal(signal.SIGTERM)
        self.assertEqual(desk.wait_exit(), 0, desk.program_log())
        self.assertNotIn("Too many open files", desk.program_log())
        self.assert_table_saved()
        print(f"\nCPU time in 3 s of the flood: {used:.2f} s; {1100 - len(waiting)} connections made")

    def test_another_users_link_in_a_shared_directory_is_not_followed(self):
        if os.geteuid() != 0:
            self.skipTest("another user needs root")
        desk = harness.Desktop(sound=False).__enter__()
        self.addCleanup(desk.close)
        os.chmod(desk.root, 0o711)
        home = os.path.join(desk.root, "player")
        os.makedirs(home, mode=0o700)
        victim = os.path.join(home, "victim.txt")
        with open(victim, "w") as f:
            f.write("the player's own file\n")
        shared = os.path.join(desk.root, "shared")
        os.mkdir(shared)
        os.chmod(shared, 0o1777)
        os.symlink(victim, os.path.join(shared, "rat.ini"))
        os.lchown(os.path.join(shared, "rat.ini"), OTHER, OTHER)
        for root, dirs, files in os.walk(home):
            for name in [root] + [os.path.join(root, n) for n in dirs + files]:
                os.chown(name, PLAYER, PLAYER)
        env = dict(desk.env, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"))
        env.pop("XDG_RUNTIME_DIR", None)
        desk.log = open(os.path.join(desk.root, "program.log"), "w")
        desk.program = subprocess.Popen(
            ["setpriv", f"--reuid={PLAYER}", f"--regid={PLAYER}", "--clear-groups", "--", BINARY],
            cwd=shared, env=env, stdout=desk.log, stderr=subprocess.STDOUT, start_new_session=True)
        desk.wait_window("^敲洞乐$")
        desk.program.send_signal(signal.SIGTERM)
        self.assertEqual(desk.wait_exit(), 0, desk.program_log())
        with open(victim) as f:
            self.assertEqual(f.read(), "the player's own file\n")
        log = desk.program_log()
        self.assertIn("Not following a symbolic link that another user owns in a shared directory", log)
        fallbacks = glob.glob(os.path.join(home, "data", "burrowbop", "rat-unsaved-*.ini"))
        self.assertEqual(len(fallbacks), 1, log)


if __name__ == "__main__":
    BINARY = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
