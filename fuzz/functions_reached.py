#!/usr/bin/env python3
"""For each fuzz target of a fuzz build, the functions of its readers that its last run reached.

    python3 fuzz/functions_reached.py build-fuzz [-v] [target...]

Each run of run_target.sh leaves the program's function list, with the edges reached in each, in
finds/<target>/functions. A target's readers are what its own source calls: this compiles that
file once more without optimisation (with the build's own command, from compile_commands.json)
and follows its calls from the fuzzer's entry point (the set-up and the seed writers run before
the counting starts; what the set-up puts into a table of functions is not followed). It prints,
per target, how many of the reading functions it calls (load, read, parse, decode...; all it
calls when none is so named) the run reached, naming those it did not, and for each source file
that defines one of them, the functions and edges of that file reached; -v also gives the edges
reached in each of those reading functions.
"""
import json
import os
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
LINE = re.compile(r'^(UN)?COVERED_FUNC: hits: \d+ edges: (\d+)/(\d+) (.*) (\S+):\d+$')

# Names holding '$' (lambdas) are quoted in the IR.
DEFINE = re.compile(r'^define [^@]*@"?([\w.$]+)"?\(')
USE = re.compile(r'@"?(_Z[\w.$]+)')
READING = re.compile(r'load|read|parse|decode|decompress|import|verify|open|from|unpack|scan|extract',
                     re.IGNORECASE)
# Files every target uses to make and hold its bytes: not readers.
SUPPORT = ('engine/core/', 'engine/math/', 'engine/io/file.cpp', 'fuzz/', 'tests/')


def own_name(function):
    """The function's own name: what stands before its parameters, less its scopes."""
    depth, cut = 0, len(function)
    for i, c in enumerate(function):
        if c in '<(':
            if depth == 0 and c == '(':
                cut = i
                break
            depth += 1
        elif c in '>)':
            depth -= 1
    head = function[:cut]
    return head.rsplit('::', 1)[-1]


def special(function):
    """Constructors, destructors, operators and lambdas: not what a target is judged by."""
    name = own_name(function)
    scopes = function[:function.find('(')].split('::') if '(' in function else [function]
    constructor = len(scopes) > 1 and scopes[-2].split('<')[0] == name.split('<')[0]
    return (name.startswith(('~', 'operator', "'lambda", '__')) or constructor
            or "'lambda" in function or '$_' in function)


def functions(build, target):
    """(function, file) -> [edges reached, edges], from the run's list."""
    path = os.path.join(build, 'fuzz', 'finds', target, 'functions')
    if not os.path.isfile(path):
        return None
    found = {}
    with open(path, encoding='utf-8', errors='replace') as f:
        for line in f:
            m = LINE.match(line.rstrip('\n'))
            if not m:
                continue
            _, reached, edges, name, where = m.groups()
            if name.startswith(('__cxx_global_var_init', '_GLOBAL__sub_I')):
                continue
            old = found.setdefault((name, where), [0, 0])
            old[0], old[1] = max(old[0], int(reached)), max(old[1], int(edges))
    return found


def callees(source, commands):
    """The functions the target's own file calls, demangled."""
    entry = commands.get(os.path.realpath(source))
    if entry is None:
        return []
    args, skip = [], False
    for a in shlex.split(entry['command']):
        if skip:
            skip = False
        elif a == '-o':
            skip = True
        elif a != '-c' and not a.startswith(('-O', '-fsanitize', '-g')):
            args.append(a)
    ir = subprocess.run(args + ['-O0', '-S', '-emit-llvm', '-o', '-'], cwd=entry['directory'],
                        capture_output=True, text=True).stdout
    # The calls of the functions this file defines, followed from the entry point only: the set-up
    # and the seed writers run before the counting starts.
    bodies, current = {}, None
    for line in ir.split('\n'):
        m = DEFINE.match(line)
        if m:
            current = bodies.setdefault(m.group(1), set())
        elif line == '}':
            current = None
        elif current is not None:
            # Calls and functions passed on (a reader handed to a round trip).
            current.update(USE.findall(line))
    seen, todo, outside = set(), ['LLVMFuzzerTestOneInput'], set()
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        for callee in bodies.get(name, ()):
            if callee in bodies:
                todo.append(callee)
            else:
                outside.add(callee)
    mangled = sorted(outside)
    out = subprocess.run(['llvm-cxxfilt'], input='\n'.join(mangled), capture_output=True, text=True)
    return [n for n in out.stdout.split('\n') if n]


def may_read(target, path):
    """Whether a file can be one of the target's readers: a support file only if the target is
    named after it."""
    if path.startswith('..'):
        return False
    return not path.startswith(SUPPORT) or os.path.splitext(os.path.basename(path))[0] == target


def relative(path):
    return os.path.relpath(os.path.realpath(path), SOURCE)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 2
    verbose = '-v' in sys.argv
    args = [a for a in sys.argv[1:] if a != '-v']
    build = os.path.abspath(args[0])
    with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
        commands = {os.path.realpath(os.path.join(c['directory'], c['file'])): c for c in json.load(f)}
    targets = sorted(f[:-len('_fuzz.cpp')] for f in os.listdir(HERE) if f.endswith('_fuzz.cpp'))
    status = 0
    for target in args[1:] or targets:
        found = functions(build, target)
        if found is None:
            print(f'{target}: no function list (run its fuzz test first)')
            status = 1
            continue
        where = {}
        for name, path in found:
            where.setdefault(name, path)
        # What a header defines may be inlined where it is called and so never counted.
        called = [(n, where[n]) for n in callees(os.path.join(HERE, target + '_fuzz.cpp'), commands)
                  if n in where and where[n].endswith('.cpp') and not special(n)
                  and may_read(target, relative(where[n]))]
        # A target whose entry points have no reading name (a mesh build, an image copy) is
        # judged by all it calls.
        reading = [k for k in called if READING.search(own_name(k[0]))] or called
        missed = [k[0] for k in reading if found[k][0] == 0]
        rows = []
        for path in sorted({k[1] for k in reading}):
            mine = [v for k, v in found.items() if k[1] == path]
            hit = sum(1 for v in mine if v[0] > 0)
            rows.append(f'{relative(path)} {hit}/{len(mine)} functions, '
                        f'{sum(v[0] for v in mine)}/{sum(v[1] for v in mine)} edges')
        line = f'{target}: reading calls reached {len(reading) - len(missed)}/{len(reading)}'
        print('; '.join([line] + rows))
        if missed:
            print('  not reached: ' + ', '.join(missed))
        if verbose:
            print('  ' + ', '.join(f'{k[0].split("(")[0]} {found[k][0]}/{found[k][1]}' for k in reading))
    return status


if __name__ == '__main__':
    sys.exit(main())
