#!/usr/bin/env bash
# ./run release: every release artifact, made from the committed tree alone
# (a tree with changes not committed is refused), into dist/: the source
# tarball, the Debian package, the Windows and DOS zips and the site, each
# named with the one version, and SHA256SUMS over them. The packages are
# built from the unpacked source tarball itself, so they are what its users
# will build.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=tools/setup.sh
source tools/setup.sh

ensure_packages "for the release" build release web windows dos
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    say "release: the tree has changes that are not committed; a release is made from commits alone"
    exit 1
fi
version=$(project_version)
name=console-programs-$version
dist=$PWD/dist
work=$PWD/build-release

rm -rf "$dist" "$work"
mkdir -p "$dist" "$work"
say "release $version: the source tarball..."
git archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$dist/$name.tar.gz"
tar -xzf "$dist/$name.tar.gz" -C "$work"

(
    cd "$work/$name"
    # The tarball's own set-up, as its users run it.
    # shellcheck source=tools/setup.sh
    source tools/setup.sh
    say "release $version: the Debian package..."
    build default build
    (cd build && cpack -G DEB) >build/cpack.log 2>&1 || {
        cat build/cpack.log >&2
        exit 1
    }
    cp build/*.deb "$dist/"

    say "release $version: the Windows zip..."
    build windows "build windows" windows_zip
    cp "build-windows/$name-windows-x86_64.zip" "$dist/"

    say "release $version: the DOS zip..."
    build dos "build dos" dos_zip
    cp "build-dos/$name-dos.zip" "$dist/"

    say "release $version: the site..."
    build web "build web" site
    # The same bytes for the same site: no owners, times or order of this machine.
    tar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner \
        --transform "s,^site,$name-site," -C build-web -cf - site | gzip -9n >"$dist/$name-site.tar.gz"
)

(cd "$dist" && sha256sum -- *.tar.gz *.deb *.zip >SHA256SUMS)
say "release $version is in dist/:"
(cd "$dist" && ls -1 >&2)
