#!/bin/sh
# Checks the code's seams: operating-system calls only in the platform's
# -posix/-win32 files (and the tests' own -posix helper), and every folder
# including only the layers below it:
#   text <- platform <- base <- xlsx, compare <- report <- ui <- shell;
#   text <- platform <- base <- pairing <- shell;
#   text <- platform <- base <- git (libgit2's object database)
# text/ is pure: it includes nothing else of the project. A folder's tests
# may include what its code may, and the shared test helpers in tests/.
# Benchmarks and fuzz targets are Linux-only tools and not checked.
set -u
cd "$(dirname "$0")/.."
status=0

os_calls='#include <(unistd|fcntl|dirent|pwd)\.h>|#include <sys/|/proc/|/dev/null|flock|fsync|dup2|getenv\("HOME"\)'
found=$(grep -nE "$os_calls" text/*.cpp text/*.h platform/*.cpp platform/*.h base/* xlsx/* compare/* \
            git/* report/* pairing/* ui/* shell/* \
            tests/*.h tests/*.cpp 2>/dev/null | grep -vE '^[^:]*-(posix|win32)\.(cpp|h):')
if [ -n "$found" ]; then
    echo "operating-system calls outside the platform files:"
    echo "$found"
    status=1
fi

# The folders a folder's code may include, itself among them.
allowed() {
    case $1 in
        text) echo "text" ;;
        platform) echo "text platform" ;;
        base) echo "text platform base" ;;
        xlsx) echo "text platform base xlsx" ;;
        compare) echo "text platform base compare" ;;
        report) echo "text platform base xlsx compare git report" ;;
        pairing) echo "text platform base pairing" ;;
        git) echo "text platform base git" ;;
        ui) echo "text platform base xlsx compare git report ui" ;;
        shell) echo "text platform base xlsx compare git report pairing ui shell" ;;
    esac
}
for folder in text platform base xlsx compare git report pairing ui shell; do
    ok=$(allowed "$folder")
    for file in "$folder"/*.cpp "$folder"/*.h; do
        may="$ok"
        case $file in *_test.cpp | *_test_util.h) may="$ok tests" ;; esac
        for used in $(sed -n 's|^#include "\([a-z]*\)/.*|\1|p' "$file" | sort -u); do
            case " $may " in
                *" $used "*) ;;
                *) echo "$file includes $used/, a layer above or beside $folder/"; status=1 ;;
            esac
        done
    done
done

[ $status -eq 0 ] && echo "seams: whole"
exit $status
