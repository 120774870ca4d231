#!/bin/sh
# Makes the repository that git/git_repository_test.cpp reads, with the git
# command, in the folder $1 (made if missing), and writes down what git says
# of it, for the test to check libgit2's answers against where no git command
# runs (the Windows build's tests under wine):
#   $1/repo        two commits on main, the first tagged v1: an edited, an
#                  added and a removed file, a mode change, a link, a binary,
#                  a file stored with its line ends converted, a submodule
#   $1/shallow     a shallow clone of it, holding only the second commit
#   $1/answers/revisions   "REVISION<TAB>ID" for each revision the test names
#                  and for REV:PATH of every path of both commits
#   $1/answers/trees/ID    `git ls-tree -z ID` of every tree
#   $1/answers/blobs/ID    `git cat-file blob ID` of every blob
set -eu
[ $# -eq 1 ] || { echo "usage: make_git_repository.sh FOLDER" >&2; exit 2; }
mkdir -p "$1"
DIR=$(cd "$1" && pwd)
REPO="$DIR/repo"
rm -rf "$REPO" "$DIR/shallow" "$DIR/answers"
export HOME="$DIR" GIT_CONFIG_NOSYSTEM=1
unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE GIT_OBJECT_DIRECTORY GIT_CEILING_DIRECTORIES
git() {
    command git -C "$REPO" -c user.name=T -c user.email=t@example.org -c commit.gpgsign=false \
        -c tag.gpgsign=false -c core.autocrlf=false -c core.safecrlf=false "$@"
}
# The dates the test reads back: 2026-12-01T10:00:00+09:00 is 1796086800.
FIRST=2026-12-01T10:00:00+09:00
SECOND=2026-12-02T08:30:00+00:00
SUB_BEFORE=0123456789abcdef0123456789abcdef01234567
SUB_AFTER=89abcdef0123456789abcdef0123456789abcdef

mkdir -p "$REPO/dir"
git init -q -b main .
printf 'one\n' >"$REPO/edited.txt"
printf 'gone\n' >"$REPO/removed.txt"
printf 'echo hi\n' >"$REPO/tool.sh"
chmod 644 "$REPO/tool.sh"
printf 'inner\n' >"$REPO/dir/inner.txt"
printf 'beside the folder\n' >"$REPO/dir.txt"
printf '\000\001\377\r\n\177bin' >"$REPO/binary.bin"
printf 'crlf.txt text\n' >"$REPO/.gitattributes"
printf 'a\r\nb\r\n' >"$REPO/crlf.txt"
ln -s edited.txt "$REPO/link"
git add -A
git update-index --add --cacheinfo "160000,$SUB_BEFORE,sub"
GIT_AUTHOR_DATE=$FIRST GIT_COMMITTER_DATE=$FIRST git commit -q -m first

printf 'one\ntwo\n' >"$REPO/edited.txt"
printf 'new\n' >"$REPO/added.txt"
rm "$REPO/removed.txt"
chmod 755 "$REPO/tool.sh"
git add -A
git update-index --add --cacheinfo "160000,$SUB_AFTER,sub"
GIT_AUTHOR_DATE=$SECOND GIT_COMMITTER_DATE=$SECOND git commit -q -m second
GIT_COMMITTER_DATE=$SECOND git tag -a v1 -m v1 HEAD~1
command git clone -q --depth 1 "file://$REPO" "$DIR/shallow"

# What git says of it.
ANSWERS="$DIR/answers"
mkdir -p "$ANSWERS/trees" "$ANSWERS/blobs"
head=$(git rev-parse HEAD)
short=$(echo "$head" | cut -c1-10)
{
    for rev in HEAD HEAD~1 main v1 "$head" "$short"; do
        for spelling in "$rev" "$rev^{commit}" "$rev^{tree}"; do
            printf '%s\t%s\n' "$spelling" "$(git rev-parse "$spelling")"
        done
    done
    for rev in HEAD HEAD~1; do
        git ls-tree -r -t --name-only "$rev" | while IFS= read -r path; do
            printf '%s\t%s\n' "$rev:$path" "$(git rev-parse "$rev:$path")"
        done
    done
} >"$ANSWERS/revisions"
git rev-list --objects --all | cut -d' ' -f1 | git cat-file --batch-check='%(objecttype) %(objectname)' |
    while read -r type id; do
        case $type in
            tree) git ls-tree -z "$id" >"$ANSWERS/trees/$id" ;;
            blob) git cat-file blob "$id" >"$ANSWERS/blobs/$id" ;;
        esac
    done
