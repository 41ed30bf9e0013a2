#!/usr/bin/env python3
"""Fails when a source file of src/ breaks the rules of its place in the layers.

The folders stand on floors, read from their names alone: the foundation in three rooms (base,
then text, then platform), the formats and the sound layer, the wording (what the formats report, in sentences) and the
program support, the programs.
A folder includes only folders on the floors below its own, so that includes that only point
down leave the folder graph no way to close a cycle, and no program includes another.

The platform is the only place that knows which system it runs on. Each service has a portable
header in platform/ (or, for how a name is shown, in the room that declares it); its POSIX and
its Windows side are in platform/posix/ and platform/windows/, of which CMake builds one. So:
- a header of platform/posix/ or platform/windows/ is included only from its own folder;
- a system header (anything but the C++ standard library and the few library headers a folder
  is the home of) is included only there;
- a conditional on the system (_WIN32, __linux__, __GLIBC__, ...) stands only there.
"""
import pathlib
import re
import sys

FLOORS = [
    ["base"],
    ["text"],
    ["platform"],
    ["wave", "kvx", "bank", "sound"],
    ["wording", "program"],
    ["rondo", "kvxinfo", "kvx2wav", "kvxprep"],
]
FLOOR_OF = {folder: level for level, folders in enumerate(FLOORS) for folder in folders}
SYSTEM_FOLDERS = ("platform/posix", "platform/windows")

STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath compare complex concepts condition_variable coroutine csetjmp
csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
exception execution filesystem format forward_list fstream functional future initializer_list
iomanip ios iosfwd iostream istream iterator latch limits list locale map memory
memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
stop_token streambuf string string_view syncstream system_error thread tuple type_traits
typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
""".split())
# The libraries' headers, each in the one folder that wraps the library. getopt.h is the C
# library's long-option reader, which glibc and mingw-w64 both ship alike.
LIBRARY_HEADERS = {
    "sound": {"soxr.h", "kiss_fft.h", "kiss_fftr.h"},
    "kvxprep": {"sndfile.h"},
    "program": {"getopt.h"},
}

PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
ANGLE_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>", re.MULTILINE)
SYSTEM_CONDITION = re.compile(
    r"^\s*#\s*(?:if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|"
    r"__GLIBC__|__MINGW32__|__MINGW64__|_MSC_VER|_POSIX_VERSION|__CYGWIN__)\b",
    re.MULTILINE,
)


def allowed(source, target):
    if source == target:
        return True
    return target in FLOOR_OF and FLOOR_OF[target] < FLOOR_OF[source]


def system_folder_of(relative):
    text = relative.as_posix()
    return next((f for f in SYSTEM_FOLDERS if text.startswith(f + "/")), None)


def check_file(path, relative, edges):
    problems = []
    folder = relative.parts[0]
    if folder not in FLOOR_OF:
        return [f"{path}: folder '{folder}' has no place in the layers"]
    own_system = system_folder_of(relative)
    text = path.read_text(encoding="utf-8")
    for include in PROJECT_INCLUDE.findall(text):
        target = include.split("/")[0]
        if target != folder:
            edges.setdefault(folder, set()).add(target)
        if "/" not in include or not allowed(folder, target):
            problems.append(f"{path}: {folder} must not include {include}")
            continue
        their_system = system_folder_of(pathlib.PurePosixPath(include))
        if their_system is not None and their_system != own_system:
            problems.append(f"{path}: only {their_system}/ includes {include}")
    if own_system is None:
        for header in ANGLE_INCLUDE.findall(text):
            if header not in STANDARD_HEADERS and header not in LIBRARY_HEADERS.get(folder, ()):
                problems.append(f"{path}: <{header}> is a system header, for platform/posix or "
                                "platform/windows alone")
        for condition in SYSTEM_CONDITION.findall(text):
            problems.append(f"{path}: a condition on {condition} belongs in platform/posix or "
                            "platform/windows")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    problems = []
    edges = {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".hpp", ".cpp") or not path.is_file():
            continue
        problems += check_file(path, path.relative_to(root), edges)
    for problem in problems:
        print(problem)
    print("floors: " + " -> ".join(", ".join(folders) for folders in FLOORS))
    for source in sorted(edges):
        print(f"{source} -> {', '.join(sorted(edges[source]))}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
