#!/usr/bin/env python3
"""Reads a crash dump (a Windows minidump) back to the crashing thread's stack.

scripts/read-dump.sh calls this; README.md, "Crash dumps", says how to read a dump.

The stack walk and the debug information are lldb's. What lldb cannot do is
tell whether a binary found by name is the one that ran: a dump written by
Wine has no build id in its module list. So this script picks the binaries
itself, by what the dump recorded of each module (time stamp, image size,
checksum, and the build id where there is one), checks each binary's debug
link (CRC of the .debug file), and hands lldb a folder with only the pairs
that belong to this dump. A binary that has the name of a dump module but
does not match it is refused, and that module is read as module + offset.
"""

import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

EXIT_REFUSED = 3

MODULE_LIST_STREAM = 4
EXCEPTION_STREAM = 6
MODULE_ENTRY_SIZE = 108

EXCEPTION_NAMES = {
    0x80000001: "guard page violation",
    0x80000002: "datatype misalignment",
    0x80000003: "breakpoint",
    0x80000004: "single step",
    0xC0000005: "access violation",
    0xC0000006: "in-page error",
    0xC000001D: "illegal instruction",
    0xC0000025: "noncontinuable exception",
    0xC000008C: "array bounds exceeded",
    0xC000008E: "floating-point division by zero",
    0xC0000094: "integer division by zero",
    0xC0000095: "integer overflow",
    0xC0000096: "privileged instruction",
    0xC00000FD: "stack overflow",
    0xC0000374: "heap corruption",
    0xC0000409: "stack buffer overrun",
    0xE06D7363: "C++ exception (MSVC)",
    0x20474343: "C++ exception (GCC)",
}


class ReadError(Exception):
    pass


def u16(data, offset):
    return struct.unpack_from("<H", data, offset)[0]


def u32(data, offset):
    return struct.unpack_from("<I", data, offset)[0]


def u64(data, offset):
    return struct.unpack_from("<Q", data, offset)[0]


def codeview_id(record):
    """The build id of a CodeView RSDS record: GUID and age, as text."""
    if len(record) < 24 or record[:4] != b"RSDS":
        return None
    return record[4:20].hex() + "-" + str(u32(record, 20))


def base_name(windows_path):
    return windows_path.replace("/", "\\").rsplit("\\", 1)[-1]


class ImageIdentity:
    """What a dump records of a module and a binary's headers tell alike: the
    time stamp, image size and checksum, and a build id where there is one."""

    def identity(self):
        return (self.timestamp, self.size, self.checksum)

    def describe(self):
        text = "time stamp %08x, image size %#x, checksum %08x" % self.identity()
        if self.build_id:
            text += ", build id " + self.build_id
        return text


class Module(ImageIdentity):
    def __init__(self, name, base, size, checksum, timestamp, build_id):
        self.name = name
        self.base = base
        self.size = size
        self.checksum = checksum
        self.timestamp = timestamp
        self.build_id = build_id

    @property
    def file_name(self):
        return base_name(self.name)



class Dump:
    def __init__(self, path):
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            raise ReadError("cannot read %s: %s" % (path, e.strerror))
        if len(data) < 32 or data[:4] != b"MDMP":
            raise ReadError("%s is not a minidump (no MDMP signature)" % path)
        try:
            self._read(data)
        except struct.error:
            raise ReadError("%s is cut short or damaged" % path)

    def _read(self, data):
        stream_count, directory = u32(data, 8), u32(data, 12)
        streams = {}
        for i in range(stream_count):
            kind, size, rva = struct.unpack_from("<III", data, directory + 12 * i)
            streams.setdefault(kind, (size, rva))

        self.modules = []
        if MODULE_LIST_STREAM in streams:
            _, rva = streams[MODULE_LIST_STREAM]
            for i in range(u32(data, rva)):
                entry = rva + 4 + i * MODULE_ENTRY_SIZE
                base, size, checksum, timestamp, name_rva = struct.unpack_from("<QIIII", data, entry)
                name_length = u32(data, name_rva)
                name = data[name_rva + 4:name_rva + 4 + name_length].decode("utf-16-le", "replace")
                cv_size, cv_rva = struct.unpack_from("<II", data, entry + 76)
                build_id = codeview_id(data[cv_rva:cv_rva + cv_size]) if cv_size else None
                self.modules.append(Module(name, base, size, checksum, timestamp, build_id))

        self.exception = None
        if EXCEPTION_STREAM in streams:
            _, rva = streams[EXCEPTION_STREAM]
            thread, = struct.unpack_from("<I", data, rva)
            code, flags, _, address, count = struct.unpack_from("<IIQQI", data, rva + 8)
            parameters = [u64(data, rva + 40 + 8 * i) for i in range(min(count, 15))]
            self.exception = (thread, code, address, parameters)

    def module_at(self, address):
        for module in self.modules:
            if module.base <= address < module.base + module.size:
                return module
        return None

    def place(self, address):
        """An address as module+offset, or bare when no module holds it."""
        module = self.module_at(address)
        if module is None:
            return "%#x" % address
        return "%s+%#x" % (module.file_name, address - module.base)


class Image(ImageIdentity):
    """What a PE file on disk says about itself."""

    # What a symbol index keeps of an image (see SymbolIndex).
    KEPT = ("timestamp", "size", "checksum", "build_id", "debug_link", "has_debug_info")

    @classmethod
    def from_kept(cls, path, kept):
        image = cls.__new__(cls)
        image.path = path
        for name in cls.KEPT:
            setattr(image, name, kept[name])
        if image.debug_link is not None:
            image.debug_link = tuple(image.debug_link)
        return image

    def kept(self):
        return {name: getattr(self, name) for name in self.KEPT}

    def __init__(self, path, data):
        self.path = path
        pe = u32(data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        section_count, self.timestamp, symbols, symbol_count, optional_size = struct.unpack_from(
            "<xxHIIIH", data, pe + 4)
        optional = pe + 24
        magic = u16(data, optional)
        if magic not in (0x10B, 0x20B):
            raise ValueError("unknown optional header")
        self.size = u32(data, optional + 56)
        self.checksum = u32(data, optional + 64)
        directories = optional + (112 if magic == 0x20B else 96)

        strings = symbols + 18 * symbol_count if symbols else None
        self.sections = []
        table = optional + optional_size
        for i in range(section_count):
            raw_name, virtual_size, address, raw_size, raw_offset = struct.unpack_from(
                "<8sIIII", data, table + 40 * i)
            name = raw_name.rstrip(b"\0").decode("latin-1")
            if name.startswith("/") and strings is not None:
                start = strings + int(name[1:])
                name = data[start:data.index(b"\0", start)].decode("latin-1")
            self.sections.append((name, address, virtual_size, raw_offset, raw_size))

        self.build_id = None
        debug_rva, debug_size = struct.unpack_from("<II", data, directories + 6 * 8)
        debug_offset = self._file_offset(debug_rva)
        if debug_offset is not None:
            for entry in range(debug_offset, debug_offset + debug_size, 28):
                kind, size, _, raw = struct.unpack_from("<IIII", data, entry + 12)
                if kind == 2:  # CodeView
                    self.build_id = codeview_id(data[raw:raw + size])

        self.debug_link = None
        self.has_debug_info = False
        for name, _, _, raw_offset, raw_size in self.sections:
            if name == ".debug_info":
                self.has_debug_info = True
            elif name == ".gnu_debuglink":
                content = data[raw_offset:raw_offset + raw_size]
                end = content.index(b"\0")
                crc = u32(content, (end + 4) & ~3)
                self.debug_link = (content[:end].decode("utf-8", "replace"), crc)

    def _file_offset(self, rva):
        for _, address, virtual_size, raw_offset, raw_size in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_offset + rva - address
        return None



class SymbolIndex:
    """What was read of the files in the symbol folders, kept in a file across
    runs of this script (ZEL_SYMBOL_INDEX names it) so that a series of dumps
    read against the same folders reads each binary and debug file once. An
    entry counts only while the file's size and modification time are those it
    was read with. Without the variable nothing is kept."""

    def __init__(self, path):
        self.path = path
        self.entries = {}
        self.changed = False
        if path:
            try:
                with open(path) as f:
                    self.entries = json.load(f)
            except (OSError, ValueError):
                self.entries = {}

    @staticmethod
    def _stamp(path):
        status = os.stat(path)
        return [status.st_size, status.st_mtime_ns]

    def get(self, kind, path, read):
        """What read(path) returns, from the index while the file is unchanged."""
        key = kind + ":" + os.path.abspath(path)
        stamp = self._stamp(path)
        entry = self.entries.get(key)
        if entry is not None and entry["stamp"] == stamp:
            return entry["value"]
        value = read(path)
        self.entries[key] = {"stamp": stamp, "value": value}
        self.changed = True
        return value

    def save(self):
        if not self.path or not self.changed:
            return
        temporary = self.path + ".%d" % os.getpid()
        try:
            with open(temporary, "w") as f:
                json.dump(self.entries, f)
            os.replace(temporary, self.path)
        except OSError:
            pass


def file_crc(path):
    crc = 0
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            crc = zlib.crc32(block, crc)
    return crc


def read_image(path):
    """What the index keeps of a PE file, or None when it is none."""
    try:
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] != b"MZ":
            return None
        return Image(path, data).kept()
    except (OSError, ValueError, struct.error):
        return None


def index_images(folders, index):
    """Every .exe and .dll below the folders, in folder order."""
    images = []
    for folder in folders:
        for directory, subdirectories, files in os.walk(folder):
            subdirectories.sort()
            for name in sorted(files):
                if not name.lower().endswith((".exe", ".dll")):
                    continue
                path = os.path.join(directory, name)
                try:
                    kept = index.get("image", path, read_image)
                except OSError:
                    continue
                if kept is not None:
                    images.append(Image.from_kept(path, kept))
    return images


class Symbols:
    """The binary and debug file chosen for one dump module."""

    def __init__(self, image, debug_file):
        self.image = image
        self.debug_file = debug_file


def debug_file_of(image, refusals, index):
    """The debug file that the image links to, if it is there and belongs to it."""
    if image.debug_link is None:
        return None
    name, crc = image.debug_link
    directory = os.path.dirname(image.path)
    for candidate in (os.path.join(directory, name), os.path.join(directory, ".debug", name)):
        if os.path.isfile(candidate):
            actual = index.get("crc", candidate, file_crc)
            if actual == crc:
                return candidate
            refusals.append("%s does not belong to %s\n"
                            "  its CRC is %08x, the binary's debug link asks for %08x"
                            % (candidate, image.path, actual, crc))
            return None
    return None


def choose_symbols(dump, images, index):
    """Symbols for each dump module that has any, and the refusals met on the way."""
    chosen = {}
    refusals = []
    for module in dump.modules:
        matches = [i for i in images if i.identity() == module.identity()
                   and (module.build_id is None or i.build_id is None or i.build_id == module.build_id)]
        if matches:
            candidates = []
            for image in matches:
                found = []
                debug_file = debug_file_of(image, found, index)
                candidates.append((image.has_debug_info or debug_file is not None, image, debug_file, found))
            usable = [c for c in candidates if c[0]]
            _, image, debug_file, found = (usable or candidates)[0]
            if not usable:
                refusals.extend(found)
            chosen[module.name] = Symbols(image, debug_file)
            continue
        namesakes = [i for i in images if os.path.basename(i.path).lower() == module.file_name.lower()]
        for image in namesakes:
            refusals.append("%s is not the %s that crashed\n  dump:   %s\n  binary: %s"
                            % (image.path, module.file_name, module.describe(), image.describe()))
    return chosen, refusals


def stage(dump, chosen, folder):
    """A folder with each chosen binary under the name the dump knows it by, and its debug file."""
    staged = set()
    for module in dump.modules:
        symbols = chosen.get(module.name)
        if symbols is None or module.file_name.lower() in staged:
            continue
        staged.add(module.file_name.lower())
        shutil.copyfile(symbols.image.path, os.path.join(folder, module.file_name))
        if symbols.debug_file:
            shutil.copyfile(symbols.debug_file,
                            os.path.join(folder, os.path.basename(symbols.debug_file)))


LLDB_FRAME_FORMAT = ("F|${frame.pc}|{${function.name-without-args}}|{${line.file.fullpath}}|"
                     "{${line.number}}\\n")
LLDB_THREAD_FORMAT = "T|${thread.id}\\n"


def find_lldb():
    for name in (os.environ.get("ZEL_LLDB"), "lldb-15", "lldb-16", "lldb-14", "lldb"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise ReadError("lldb is needed to walk the stack: install Debian's lldb-15 "
                    "(scripts/install-deps.sh does), or name another with ZEL_LLDB")


def walk_stacks(dump_path, modules_folder, work):
    """lldb's backtrace of every thread: {thread id: [(pc, function, file, line)]}."""
    commands = os.path.join(work, "commands.lldb")
    with open(commands, "w") as f:
        f.write('settings set target.exec-search-paths "%s"\n' % modules_folder)
        f.write('settings set target.debug-file-search-paths "%s"\n' % modules_folder)
        f.write('settings set thread-format "%s"\n' % LLDB_THREAD_FORMAT)
        f.write('settings set thread-stop-format "%s"\n' % LLDB_THREAD_FORMAT)
        f.write('settings set frame-format "%s"\n' % LLDB_FRAME_FORMAT)
        f.write('target create --core "%s"\n' % dump_path)
        f.write("thread backtrace all\n")
    log = os.path.join(work, "lldb.log")
    with open(log, "w") as errors:
        result = subprocess.run([find_lldb(), "--batch", "--no-lldbinit", "--source", commands],
                                stdout=subprocess.PIPE, stderr=errors, stdin=subprocess.DEVNULL,
                                cwd=work, universal_newlines=True, errors="replace")
    stacks = {}
    current = None
    for line in result.stdout.splitlines():
        line = line.lstrip(" *")
        if line.startswith("T|"):
            current = stacks.setdefault(int(line[2:], 0), [])
        elif line.startswith("F|") and current is not None:
            pc, function, source, number = line[2:].split("|", 3)
            current.append((int(pc, 0), function, source, number))
    if result.returncode != 0 or not stacks:
        with open(log) as errors:
            raise ReadError("lldb could not read the dump:\n" + errors.read()[-4000:])
    return stacks


def describe_exception(dump):
    thread, code, address, parameters = dump.exception
    text = "exception %#010x" % code
    name = EXCEPTION_NAMES.get(code)
    if code == 0xC0000005 and len(parameters) >= 2:
        action = {0: "reading", 1: "writing", 8: "executing"}.get(parameters[0], "touching")
        name = "%s, %s address %#x" % (name, action, parameters[1])
    if name:
        text += " (%s)" % name
    return "%s at %s (%#x), thread %#x" % (text, dump.place(address), address, thread)


def frame_lines(dump, frames):
    rows = [(pc, dump.place(pc), function, source + ":" + number if source and number else "")
            for pc, function, source, number in frames]
    width = max((len(row[1]) for row in rows), default=0)
    lines = []
    i = 0
    while i < len(rows):
        _, where, function, place = rows[i]
        lines.append(("  #%-4d %-*s  %s  %s" % (i, width, where, function, place)).rstrip())
        run = i + 1
        while run < len(rows) and rows[run] == rows[i]:
            run += 1
        if run - i > 2:
            lines.append("  #%d to #%d: the same frame %d more times" % (i + 1, run - 1, run - i - 1))
            i = run
        else:
            i += 1
    return lines


def main():
    parser = argparse.ArgumentParser(
        description="Prints a crash dump's exception and the crashing thread's stack.")
    parser.add_argument("dump")
    parser.add_argument("folders", nargs="*", metavar="SYMBOL-FOLDER",
                        help="further folders with binaries and their symbols (searched first)")
    parser.add_argument("--build-symbols", help="the build's own symbols folder (searched last)")
    args = parser.parse_args()

    folders = list(args.folders)
    for folder in folders:
        if not os.path.isdir(folder):
            raise ReadError("%s is not a folder" % folder)
    if args.build_symbols:
        if os.path.isdir(args.build_symbols):
            folders.append(args.build_symbols)
        else:
            print("note: %s does not exist; build first for the launcher's own symbols"
                  % args.build_symbols, file=sys.stderr)

    dump = Dump(args.dump)
    if dump.exception is None:
        raise ReadError("%s records no exception" % args.dump)
    index = SymbolIndex(os.environ.get("ZEL_SYMBOL_INDEX"))
    chosen, refusals = choose_symbols(dump, index_images(folders, index), index)
    index.save()

    work = tempfile.mkdtemp(prefix="zel-read-dump.")
    try:
        modules_folder = os.path.join(work, "modules")
        os.mkdir(modules_folder)
        stage(dump, chosen, modules_folder)
        stacks = walk_stacks(os.path.abspath(args.dump), modules_folder, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    thread = dump.exception[0]
    process = dump.modules[0].file_name if dump.modules else "?"
    print("%s: %s" % (args.dump, process))
    print(describe_exception(dump))
    for refusal in refusals:
        print("refused: " + refusal)
    if refusals:
        print("(a refused file is not used: the frames it would name read as module + offset)")
    print()
    print("stack of thread %#x:" % thread)
    frames = stacks.get(thread)
    if not frames:
        print("  (lldb found no stack for this thread)")
    for line in frame_lines(dump, frames or []):
        print(line)
    print()
    print("symbols:")
    for module in dump.modules:
        symbols = chosen.get(module.name)
        if symbols:
            source = symbols.debug_file or (
                "debug information inside" if symbols.image.has_debug_info else "no debug information")
            print("  %-20s %s (%s)" % (module.file_name, symbols.image.path, source))
    missing = [m.file_name for m in dump.modules if m.name not in chosen]
    if missing:
        print("  none for: " + ", ".join(missing))
    return EXIT_REFUSED if refusals else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except ReadError as e:
        print("read-dump: %s" % e, file=sys.stderr)
        sys.exit(1)
