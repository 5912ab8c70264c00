"""tools/include-graph on small source trees: a tree whose includes go down
the layers passes; an upward include or a cycle of components fails and
names the files and lines to change.

    python3 test_include_graph.py TOOL [unittest arguments]
"""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = None

# Each layer's includes go down: program > views > controller > platform >
# engine. Includes within a layer, a header the build writes (not found
# here) and a name given with its directory are all allowed.
CLEAN_TREE = {
    "src/shell/main.cpp": '#include "Program.h"\n',
    "src/shell/Program.h": '#include "TMainForm.h"\n',
    "src/shell/Program.cpp": '#include "Program.h"\n#include "TCtrlForm.h"\n',
    "src/shell/TMainForm.h": '#include "GameController.h"\n',
    "src/shell/TMainForm.cpp": '#include "TMainForm.h"\n#include "NameDialog.h"\n',
    "src/shell/TCtrlForm.h": '#include "GameController.h"\n',
    "src/shell/TCtrlForm.cpp": '#include "TCtrlForm.h"\n',
    "src/shell/NameDialog.h": "#pragma once\n",
    "src/shell/AppInfo.h": "#pragma once\n",
    "src/shell/GameController.h": '#include "Game.h"\n#include "platform/SwitchTimer.h"\n',
    "src/shell/GameController.cpp": ('#include "GameController.h"\n#include "ScoreFile.h"\n'
                                     '#include "CutoutSheet.h"\n#include <QTimer>\n'),
    "src/shell/platform/SwitchTimer.h": "#pragma once\n",
    "src/shell/platform/SwitchTimer.cpp": ('#include "SwitchTimer.h"\n#include "Clock.h"\n'
                                           '#include "X11Connection.h"\n'),
    "src/shell/platform/X11Connection.h": "#pragma once\n",
    "src/game/Game.h": '#include "Clock.h"\n',
    "src/game/Clock.h": "#pragma once\n",
    "src/scores/ScoreFile.h": "#pragma once\n",
}


def run(tree, *arguments):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as source:
                source.write(text)
        result = subprocess.run([sys.executable, TOOL, "--root", root, *arguments],
                                capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines()


def tree_with(added_lines):
    """The clean tree with a line added at the end of some of its files."""
    tree = dict(CLEAN_TREE)
    for path, line in added_lines.items():
        tree[path] += line + "\n"
    return tree


class CheckTest(unittest.TestCase):
    def test_includes_down_the_layers_pass_with_one_summary_line(self):
        status, lines = run(CLEAN_TREE, "--check")
        self.assertEqual(status, 0, lines)
        self.assertEqual(len(lines), 1)
        self.assertIn("no cycle", lines[0])

    def test_each_offence_fails_on_a_line_that_names_where_it_is(self):
        cases = [
            ("platform includes a controller file not named in the table",
             tree_with({"src/shell/platform/SwitchTimer.cpp": '#include "AppInfo.h"'}),
             ["upward include: src/shell/platform/SwitchTimer.cpp:4 includes "
              "src/shell/AppInfo.h (platform includes controller)"]),
            ("the controller includes a view: upward and a cycle with the view's header",
             tree_with({"src/shell/GameController.cpp": '#include "TMainForm.h"'}),
             ["upward include: src/shell/GameController.cpp:5 includes "
              "src/shell/TMainForm.h (controller includes views)",
              "include cycle: src/shell/GameController -> src/shell/TMainForm -> "
              "src/shell/GameController (src/shell/GameController.cpp:5 includes "
              "src/shell/TMainForm.h; src/shell/TMainForm.h:1 includes src/shell/GameController.h)"]),
            ("two windows whose .cpp files include each other's header",
             tree_with({"src/shell/TCtrlForm.cpp": '#include "TMainForm.h"',
                        "src/shell/TMainForm.cpp": '#include "TCtrlForm.h"'}),
             ["include cycle: src/shell/TCtrlForm -> src/shell/TMainForm -> src/shell/TCtrlForm "
              "(src/shell/TCtrlForm.cpp:2 includes src/shell/TMainForm.h; "
              "src/shell/TMainForm.cpp:3 includes src/shell/TCtrlForm.h)"]),
            ("a cycle of three in the platform layer, shown in its order",
             dict(CLEAN_TREE, **{
                 "src/shell/platform/A.h": '#include "B.h"\n',
                 "src/shell/platform/B.h": "#pragma once\n",
                 "src/shell/platform/B.cpp": '#include "C.h"\n',
                 "src/shell/platform/C.h": '#include "A.h"\n'}),
             ["include cycle: src/shell/platform/A -> src/shell/platform/B -> "
              "src/shell/platform/C -> src/shell/platform/A (src/shell/platform/A.h:1 includes "
              "src/shell/platform/B.h; src/shell/platform/B.cpp:1 includes src/shell/platform/C.h; "
              "src/shell/platform/C.h:1 includes src/shell/platform/A.h)"]),
        ]
        for name, tree, expected in cases:
            with self.subTest(name):
                status, lines = run(tree, "--check")
                self.assertEqual((status, lines), (1, expected))


class DotTest(unittest.TestCase):
    def test_upward_and_cycle_edges_are_red_and_others_are_not(self):
        tree = tree_with({"src/shell/platform/SwitchTimer.cpp": '#include "AppInfo.h"',
                          "src/shell/TCtrlForm.cpp": '#include "TMainForm.h"',
                          "src/shell/TMainForm.cpp": '#include "TCtrlForm.h"'})
        status, lines = run(tree, "--dot")
        self.assertEqual(status, 0)
        red = sorted(line.split(" [")[0].strip() for line in lines if "color=red" in line)
        self.assertEqual(red, [
            '"src/shell/TCtrlForm" -> "src/shell/TMainForm"',
            '"src/shell/TMainForm" -> "src/shell/TCtrlForm"',
            '"src/shell/platform/SwitchTimer" -> "src/shell/AppInfo"'])

    def test_layers_are_boxes_in_order_with_the_engine_as_one_node_a_directory(self):
        status, lines = run(CLEAN_TREE, "--dot")
        self.assertEqual(status, 0)
        clusters = [line.split()[1] for line in lines if line.lstrip().startswith("subgraph")]
        self.assertEqual(clusters, ["cluster_program", "cluster_views", "cluster_controller",
                                    "cluster_platform", "cluster_engine"])
        self.assertIn('  "src/shell/platform/SwitchTimer" -> "src/game";', lines)
        self.assertFalse(any('"src/game/' in line for line in lines))
        self.assertFalse(any("color=red" in line for line in lines))


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
