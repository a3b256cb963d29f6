#!/usr/bin/env bash
# Writes the manifests with which winget and Scoop install this version, from the packages that
# scripts/package-windows.sh made in BUILD_DIR:
#   BUILD_DIR/manifests/winget/   winget's multi-file manifest (version, installer, default locale):
#                                 the per-user installer, run silently with /S
#   BUILD_DIR/manifests/scoop/tarnwhistle.json   Scoop's manifest of the portable zip
#   scripts/make-package-manifests.sh BUILD_DIR VERSION INSTALLER ZIP ZIP_FOLDER
# The downloads are looked for under TARNWHISTLE_DOWNLOAD_URL
# (default https://morvantile.net/tarnwhistle/download/<version>/).
set -euo pipefail

build=$1
version=$2
installer=$3
zip=$4
zip_folder=$5
download_url=${TARNWHISTLE_DOWNLOAD_URL:-https://morvantile.net/tarnwhistle/download/$version/}
download_url=${download_url%/}
# The address goes into YAML and JSON as it is: only a plain https address may.
plain_https='^https://[A-Za-z0-9._~/:%+-]+$'
[[ $download_url =~ $plain_https ]] ||
    { echo "TARNWHISTLE_DOWNLOAD_URL is not a plain https:// address: $download_url" >&2; exit 1; }
installer_sha256=$(sha256sum "$build/$installer" | cut -d ' ' -f 1)
zip_sha256=$(sha256sum "$build/$zip" | cut -d ' ' -f 1)
release_date=$(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" +%Y-%m-%d)
copyright=$(grep '^Copyright (c) ' "$(dirname "${BASH_SOURCE[0]}")/../LICENSE")
identifier=Morvantile.Tarnwhistle
manifest_version=1.10.0
short_description="Switches between the windows of a game that runs several times side by side."
description="For players who run several clients of an online game at once. Tarnwhistle watches \
the keyboard and the mouse (only watching: every key and click still reaches the game) and, while a \
game window is in front, turns chosen keys, mouse buttons and chords into switches to the next or \
the N-th game window. It can also arrange the windows and show their numbers."

winget=$build/manifests/winget
scoop=$build/manifests/scoop
rm -rf "$build/manifests"
mkdir -p "$winget" "$scoop"

cat >"$winget/$identifier.yaml" <<YAML
# yaml-language-server: \$schema=https://aka.ms/winget-manifest.version.$manifest_version.schema.json
PackageIdentifier: $identifier
PackageVersion: "$version"
DefaultLocale: en-US
ManifestType: version
ManifestVersion: $manifest_version
YAML

cat >"$winget/$identifier.installer.yaml" <<YAML
# yaml-language-server: \$schema=https://aka.ms/winget-manifest.installer.$manifest_version.schema.json
PackageIdentifier: $identifier
PackageVersion: "$version"
Platform:
  - Windows.Desktop
MinimumOSVersion: 10.0.0.0
InstallerType: nullsoft
Scope: user
InstallModes:
  - interactive
  - silent
InstallerSwitches:
  Silent: /S
  SilentWithProgress: /S
  InstallLocation: /D=<INSTALLPATH>
UpgradeBehavior: install
ReleaseDate: "$release_date"
AppsAndFeaturesEntries:
  - DisplayName: Tarnwhistle
    Publisher: Morvantile
    DisplayVersion: "$version"
Installers:
  - Architecture: x64
    InstallerUrl: $download_url/$installer
    InstallerSha256: ${installer_sha256^^}
ManifestType: installer
ManifestVersion: $manifest_version
YAML

cat >"$winget/$identifier.locale.en-US.yaml" <<YAML
# yaml-language-server: \$schema=https://aka.ms/winget-manifest.defaultLocale.$manifest_version.schema.json
PackageIdentifier: $identifier
PackageVersion: "$version"
PackageLocale: en-US
Publisher: Morvantile
PublisherUrl: https://morvantile.net/
PackageName: Tarnwhistle
PackageUrl: https://morvantile.net/tarnwhistle/
License: MIT
Copyright: "$copyright"
ShortDescription: "$short_description"
Description: "$description"
Moniker: tarnwhistle
Tags:
  - game
  - hotkeys
  - window-switcher
ManifestType: defaultLocale
ManifestVersion: $manifest_version
YAML

cat >"$scoop/tarnwhistle.json" <<JSON
{
    "version": "$version",
    "description": "$short_description",
    "homepage": "https://morvantile.net/tarnwhistle/",
    "license": "MIT",
    "architecture": {
        "64bit": {
            "url": "$download_url/$zip",
            "hash": "$zip_sha256"
        }
    },
    "extract_dir": "$zip_folder",
    "bin": "tarnwhistle.exe",
    "shortcuts": [
        [
            "tarnwhistle.exe",
            "Tarnwhistle"
        ]
    ]
}
JSON
