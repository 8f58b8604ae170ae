"""Prints the id of every test of the unittest modules named on the command line, one a line,
inherited scenarios included: the list CTest registers (CMakeLists.txt)."""

import sys
import unittest


def test_ids(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from test_ids(test)
        else:
            yield test.id()


if __name__ == "__main__":
    for module in sys.argv[1:]:
        for test_id in test_ids(unittest.defaultTestLoader.loadTestsFromName(module)):
            print(test_id)
