#!/usr/bin/env bash
# kvxprep.exe's libraries, cross-built for x86_64-w64-mingw32 as static libraries from Debian's own
# source packages, at the very versions the Linux build links against: both builds then decode
# with the same code.
#
#   bash cmake/windows_libraries.sh FOLDER
#
# FOLDER/prefix receives the headers, the static libraries, their CMake and pkg-config files and
# the libraries' licences (FOLDER/prefix/licenses/NAME/). A second run with the same versions
# reuses it and only prints them. The sources come with `apt-get source`, through a deb-src list
# made from this machine's own apt sources and private list and cache folders, so that the
# machine's apt state stays as it was; dpkg-source applies Debian's patches on unpacking.
# JOBS sets the parallel build jobs (default: every core).
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 FOLDER" >&2
  exit 2
fi
mkdir -p "$1"
root="$(cd "$1" && pwd)"
prefix="$root/prefix"
work="$root/work"
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${JOBS:-$(nproc)}"
started=$SECONDS

# Source package, and the -dev package of the Linux build whose version it must have.
packages=(
  "libogg libogg-dev"
  "libvorbis libvorbis-dev"
  "flac libflac-dev"
  "opus libopus-dev"
  "libsndfile libsndfile1-dev"
  "libsoxr libsoxr-dev"
  "kissfft libkissfft-dev"
)

wanted=""
for entry in "${packages[@]}"; do
  read -r source dev <<<"$entry"
  if ! version="$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null)" || [ -z "$version" ]; then
    echo "windows_libraries: $dev is not installed: the Windows libraries take its version" >&2
    exit 1
  fi
  wanted+="$source $version $dev"$'\n'
done

print_versions() {
  echo "-- Windows libraries in $prefix, from Debian's sources at the Linux build's versions:"
  while read -r source version dev; do
    printf -- '--   %-11s %-19s (Linux: %s %s)\n' "$source" "$version" "$dev" \
      "$(dpkg-query -W -f='${Version}' "$dev")"
  done <"$prefix/versions.txt"
}

if [ -f "$prefix/versions.txt" ] && [ "$(cat "$prefix/versions.txt")" = "${wanted%$'\n'}" ]; then
  print_versions
  exit 0
fi
# Another version (a security update, say) or an unfinished run: all of it anew.
rm -rf "$prefix" "$work"
mkdir -p "$work"

# ---- the sources
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
shopt -s nullglob
for list in /etc/apt/sources.list.d/*.sources; do
  sed -E 's/^Types:.*/Types: deb-src/' "$list" >"$apt_dir/sources.list.d/$(basename "$list")"
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$list" \
    >"$apt_dir/sources.list.d/$(basename "$list" .list)-src.list"
done
shopt -u nullglob
apt_options=(
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o Dir::Etc::SourceList=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  # The folders are root's when root runs this; apt's own user could not write the downloads.
  -o APT::Sandbox::User="$(id -un)"
)
apt-get -q "${apt_options[@]}" update >"$work/apt-update.log" 2>&1 || {
  cat "$work/apt-update.log" >&2
  echo "windows_libraries: apt-get update of the source lists failed" >&2
  exit 1
}

suites="$(sed -nE 's/^Suites:[[:space:]]*//p' "$apt_dir"/sources.list.d/*.sources 2>/dev/null | tr ' ' '\n' | sort -u)"
mkdir -p "$work/src"
while read -r source version dev; do
  log="$work/src/$source.log"
  # The archive moves: a file that a .dsc lists can be missing from one suite's pool while
  # another suite serves the same version whole.
  if ! (cd "$work/src" && apt-get -q "${apt_options[@]}" source --only-source "$source=$version" >"$log" 2>&1); then
    fetched=no
    for suite in $suites; do
      rm -rf "$work/src/$source"[-_]*
      if (cd "$work/src" && apt-get -q "${apt_options[@]}" -t "$suite" source --only-source \
        "$source=$version" >"$log" 2>&1); then
        fetched=yes
        break
      fi
    done
    if [ "$fetched" = no ]; then
      cat "$log" >&2
      echo "windows_libraries: apt-get source $source=$version failed" >&2
      exit 1
    fi
  fi
done <<<"${wanted%$'\n'}"

source_dir() {
  local dir
  dir="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1)"
  [ -n "$dir" ] || { echo "windows_libraries: no unpacked source of $1" >&2; exit 1; }
  echo "$dir"
}

# ---- the builds
# The project's toolchain, with the prefix among the roots searched, so that each library finds
# the ones built before it and nothing of the build machine's.
cat >"$work/toolchain.cmake" <<EOF
include("$here/mingw-w64-x86_64.cmake")
list(APPEND CMAKE_FIND_ROOT_PATH "$prefix")
unset(CMAKE_CROSSCOMPILING_EMULATOR)
EOF
# pkg-config, which some of them ask too, sees only the prefix, not the build machine's .pc files.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""

# Debian builds with CMAKE_BUILD_TYPE None and dpkg-buildflags' -O2. The stack protector and
# _FORTIFY_SOURCE that Debian adds need mingw's libssp in every program: left out.
base_flags="-O2"

cmake_library() {
  local name="$1" dir="$2" flags="$3"
  shift 3
  local build="$work/build/$name"
  cmake -S "$dir" -B "$build" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib \
    -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_TESTING=OFF \
    "$@" >"$work/$name.configure.log" 2>&1 ||
    { cat "$work/$name.configure.log" >&2; echo "windows_libraries: configuring $name failed" >&2; exit 1; }
  cmake --build "$build" --parallel "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -50 "$work/$name.build.log" >&2; echo "windows_libraries: building $name failed" >&2; exit 1; }
  cmake --install "$build" >"$work/$name.install.log" 2>&1 ||
    { cat "$work/$name.install.log" >&2; echo "windows_libraries: installing $name failed" >&2; exit 1; }
}

licences() {
  local name="$1" dir="$2"
  shift 2
  mkdir -p "$prefix/licenses/$name"
  cp "$dir/debian/copyright" "$prefix/licenses/$name/copyright"
  for file in "$@"; do
    cp "$dir/$file" "$prefix/licenses/$name/"
  done
}

dir="$(source_dir libogg)"
cmake_library libogg "$dir" "$base_flags" -DINSTALL_DOCS=OFF
licences libogg "$dir" COPYING

# Debian's libvorbis comes from its configure script, which gives GCC -ffast-math and
# -fsigned-char before dpkg-buildflags' -O2: the decoded frames match Debian's only with them.
dir="$(source_dir libvorbis)"
cmake_library libvorbis "$dir" "$base_flags -ffast-math -fsigned-char"
licences libvorbis "$dir" COPYING

# Debian's libFLAC comes from its configure script too, which defines NDEBUG unless debugging is
# asked for: without it the decoder tells stderr of every damaged frame.
dir="$(source_dir flac)"
cmake_library flac "$dir" "$base_flags -DNDEBUG" \
  -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF \
  -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
licences flac "$dir" COPYING.Xiph

# opus's CMake build includes a file that only its git tree has; Debian configures it with
# custom modes.
dir="$(source_dir opus)"
[ -f "$dir/opus_buildtype.cmake" ] || : >"$dir/opus_buildtype.cmake"
cmake_library opus "$dir" "$base_flags" \
  -DOPUS_STACK_PROTECTOR=OFF -DOPUS_CUSTOM_MODES=ON -DOPUS_BUILD_PROGRAMS=OFF
licences opus "$dir" COPYING

# libsndfile must take FLAC's own CMake package, which brings FLAC__NO_DLL along, and silently
# leaves out a codec it does not find: what it found is checked below. MPEG is left out: lame's
# fft.c is GPL, and in a static program it would bind the whole of it.
dir="$(source_dir libsndfile)"
cmake_library libsndfile "$dir" "$base_flags" \
  -DCMAKE_FIND_PACKAGE_PREFER_CONFIG=ON \
  -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DENABLE_EXPERIMENTAL=OFF \
  -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_REGTEST=OFF -DENABLE_CPACK=OFF \
  -DINSTALL_MANPAGES=OFF
licences libsndfile "$dir" COPYING
requires="$(sed -n 's/^Requires.private://p' "$prefix/lib/pkgconfig/sndfile.pc")"
for codec in flac ogg vorbis vorbisenc opus; do
  case " $requires " in
    *" $codec "*) ;;
    *)
      echo "windows_libraries: libsndfile was built without $codec" >&2
      exit 1
      ;;
  esac
done

# libsoxr as Debian configures it (dh_auto_configure: build type None, dpkg-buildflags' -O2, its
# default engines), but static, without its tests and libsamplerate bindings, and without OpenMP:
# that would make the program need libgomp-1.dll, for threads kvxprep does not ask for.
dir="$(source_dir libsoxr)"
cmake_library libsoxr "$dir" "$base_flags" \
  -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_OPENMP=OFF -DWITH_LSR_BINDINGS=OFF
licences libsoxr "$dir" LICENCE COPYING.LGPL
echo "-- libsoxr configured with:"
cmake -N -LA "$work/build/libsoxr" |
  grep -E '^(BUILD_|WITH_|CMAKE_BUILD_TYPE|CMAKE_C_FLAGS:|VISIBILITY_)' | sed 's/^/--   /'
# Its CMake build installs no pkg-config file on Windows.
if [ ! -f "$prefix/lib/pkgconfig/soxr.pc" ]; then
  soxr_version="$(sed -nE 's/^set \(PROJECT_VERSION_(MAJOR|MINOR|PATCH) ([0-9]+)\)/\2/p' "$dir/CMakeLists.txt" | paste -sd.)"
  cat >"$prefix/lib/pkgconfig/soxr.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: soxr
Description: High quality, one-dimensional sample-rate conversion library
Version: $soxr_version
Libs: -L\${libdir} -lsoxr
Cflags: -I\${includedir}
EOF
fi

# kissfft as Debian builds it: single precision, the only variant Debian ships, so that both
# builds transform with the same arithmetic, and -O3 in place of -O2, as its rules ask; static,
# without its tests, tools and OpenMP. Its build knows the GNU folders only on Unix: without
# the include folder named, the headers would go to the root of the file system.
dir="$(source_dir kissfft)"
cmake_library kissfft "$dir" "-O3" \
  -DCMAKE_INSTALL_INCLUDEDIR=include \
  -DKISSFFT_DATATYPE=float -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF \
  -DKISSFFT_OPENMP=OFF -DKISSFFT_PKGCONFIG=ON
licences kissfft "$dir" COPYING LICENSES/BSD-3-Clause
for file in lib/pkgconfig/kissfft-float.pc include/kissfft/kiss_fftr.h; do
  [ -f "$prefix/$file" ] || {
    echo "windows_libraries: kissfft did not install $file" >&2
    exit 1
  }
done

for library in ogg vorbis vorbisenc FLAC opus sndfile soxr kissfft-float; do
  [ -f "$prefix/lib/lib$library.a" ] || {
    echo "windows_libraries: lib$library.a was not installed" >&2
    exit 1
  }
done

# Lean: headers, libraries and their package files stay; documentation goes.
rm -rf "$prefix/doc" "$prefix/share" "$prefix/bin"
rm -rf "$work"
printf '%s' "$wanted" >"$prefix/versions.txt"
print_versions
echo "-- the Windows libraries took $((SECONDS - started)) s with $jobs jobs"
