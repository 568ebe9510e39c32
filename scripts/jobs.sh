# Sourced by the build and test scripts: how many jobs they run, and the compiler cache they share.
#   KO_JOBS  jobs of the build and of ctest (default: the processors the machine has)
jobs=${KO_JOBS:-$(nproc)}
if command -v ccache >/dev/null; then
  # Paths inside the checkout are cached relative to it, so another checkout of the same sources
  # (a CI runner's fresh folder, a second worktree) hits the same entries.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  # The plain and the sanitizer build together hold about 3 GB of objects; a cache left at the
  # default size keeps both and a few changes of each.
  if ccache -p 2>/dev/null | grep -q '^(default) max_size'; then export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-12G}; fi
fi
