#!/usr/bin/env python3
"""Checks the winget and Scoop manifests that scripts/package-windows.sh writes into a build folder.

Each file must parse (YAML or JSON) and hold what its manager requires, as winget's manifest schema
1.10.0 (version, installer and defaultLocale manifests) and Scoop's app manifest schema state it:
the required fields, the field names each schema allows, their patterns and enumerations. On top of
the schemas, what this program's packages must say: one x64 per-user NSIS installer run silently
with /S, the portable zip with its command and Start-menu shortcut, both at the SHA-256 of the file
that lies in the build folder, and the program's own version and licence.

    tests/scripts/package_manifests.py BUILD_DIR
"""
import hashlib
import json
import pathlib
import re
import sys

import yaml

IDENTIFIER = "Morvantile.Tarnwhistle"
WINGET_MANIFEST_VERSION = "1.10.0"

# Patterns and enumerations as the winget schemas give them.
PACKAGE_IDENTIFIER = re.compile(r'^[^.\s\\/:*?"<>|\x01-\x1f]{1,32}(\.[^.\s\\/:*?"<>|\x01-\x1f]{1,32}){1,7}$')
PACKAGE_VERSION = re.compile(r'^[^\\/:*?"<>|\x01-\x1f]+$')
LOCALE = re.compile(r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$")
URL = re.compile(r"^([Hh][Tt][Tt][Pp][Ss]?)://.+$")
SHA256 = re.compile(r"^[A-Fa-f0-9]{64}$")
VERSION_NUMBERS = re.compile(r"^\d+(\.\d+){0,3}$")
DATE = re.compile(r"^\d{4}-\d{2}-\d{2}$")

WINGET_FIELDS = {
    "version": {
        "required": {"PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType", "ManifestVersion"},
        "allowed": set(),
    },
    "installer": {
        "required": {"PackageIdentifier", "PackageVersion", "Installers", "ManifestType", "ManifestVersion"},
        "allowed": {"Channel", "InstallerLocale", "Platform", "MinimumOSVersion", "InstallerType", "Scope",
                    "InstallModes", "InstallerSwitches", "InstallerSuccessCodes", "UpgradeBehavior",
                    "ReleaseDate", "AppsAndFeaturesEntries", "ElevationRequirement"},
    },
    "defaultLocale": {
        "required": {"PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName",
                     "License", "ShortDescription", "ManifestType", "ManifestVersion"},
        "allowed": {"PublisherUrl", "PublisherSupportUrl", "PrivacyUrl", "Author", "PackageUrl", "LicenseUrl",
                    "Copyright", "CopyrightUrl", "Description", "Moniker", "Tags", "ReleaseNotes",
                    "ReleaseNotesUrl", "Documentations"},
    },
}
INSTALLER_TYPES = {"msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn", "pwa", "portable",
                   "advancedInstaller"}
INSTALLER_FIELDS = {"Architecture", "InstallerUrl", "InstallerSha256", "InstallerType", "Scope",
                    "InstallerSwitches", "InstallModes", "UpgradeBehavior"}
SWITCHES = {"Silent", "SilentWithProgress", "Interactive", "InstallLocation", "Log", "Upgrade", "Custom", "Repair"}
SCOOP_FIELDS = {"##", "architecture", "autoupdate", "bin", "persist", "checkver", "depends", "description",
                "env_add_path", "env_set", "extract_dir", "extract_to", "hash", "homepage", "installer",
                "license", "notes", "post_install", "pre_install", "psmodule", "shortcuts", "suggest",
                "uninstaller", "url", "version"}
SCOOP_ARCHITECTURE_FIELDS = {"bin", "checkver", "extract_dir", "hash", "installer", "post_install",
                             "pre_install", "shortcuts", "uninstaller", "url"}

problems = []


def check(condition, problem):
    if not condition:
        problems.append(problem)


def check_text(manifest, field, pattern, where, min_length=1, max_length=None):
    value = manifest.get(field)
    if value is None:
        return
    check(isinstance(value, str), f"{where}: {field} is not a text")
    if not isinstance(value, str):
        return
    check(len(value) >= min_length and (max_length is None or len(value) <= max_length),
          f"{where}: {field} has a length outside the schema's bounds")
    if pattern:
        check(pattern.match(value), f"{where}: {field} {value!r} does not match the schema's pattern")


def sha256_of(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def read_winget(folder, name, manifest_type, version):
    path = folder / name
    where = f"winget/{name}"
    try:
        manifest = yaml.safe_load(path.read_text(encoding="utf-8"))
    except (OSError, yaml.YAMLError) as error:
        problems.append(f"{where}: {error}")
        return {}
    if not isinstance(manifest, dict):
        problems.append(f"{where}: not a YAML mapping")
        return {}
    fields = WINGET_FIELDS[manifest_type]
    missing = fields["required"] - manifest.keys()
    check(not missing, f"{where}: lacks {sorted(missing)}")
    unknown = manifest.keys() - fields["required"] - fields["allowed"]
    check(not unknown, f"{where}: has fields its schema does not know: {sorted(unknown)}")
    check(manifest.get("ManifestType") == manifest_type, f"{where}: ManifestType is not {manifest_type}")
    check(manifest.get("ManifestVersion") == WINGET_MANIFEST_VERSION, f"{where}: ManifestVersion is not 1.10.0")
    check(manifest.get("PackageIdentifier") == IDENTIFIER, f"{where}: PackageIdentifier is not {IDENTIFIER}")
    check_text(manifest, "PackageIdentifier", PACKAGE_IDENTIFIER, where, max_length=128)
    check_text(manifest, "PackageVersion", PACKAGE_VERSION, where, max_length=128)
    check(manifest.get("PackageVersion") == version, f"{where}: PackageVersion is not the program's {version}")
    return manifest


def check_winget(build, version, installer_name):
    folder = build / "manifests" / "winget"
    names = sorted(p.name for p in folder.glob("*.yaml"))
    expected = sorted([f"{IDENTIFIER}.yaml", f"{IDENTIFIER}.installer.yaml", f"{IDENTIFIER}.locale.en-US.yaml"])
    check(names == expected, f"winget: the folder holds {names}, not {expected}")

    version_manifest = read_winget(folder, f"{IDENTIFIER}.yaml", "version", version)
    check_text(version_manifest, "DefaultLocale", LOCALE, "winget version", max_length=20)

    locale = read_winget(folder, f"{IDENTIFIER}.locale.en-US.yaml", "defaultLocale", version)
    where = "winget defaultLocale"
    check(locale.get("PackageLocale") == version_manifest.get("DefaultLocale"),
          f"{where}: PackageLocale is not the version manifest's DefaultLocale")
    for field, low, high in (("Publisher", 2, 256), ("PackageName", 2, 256), ("License", 3, 512),
                             ("ShortDescription", 3, 256), ("Description", 3, 10000), ("Copyright", 3, 512)):
        check_text(locale, field, None, where, low, high)
    for field in ("PublisherUrl", "PackageUrl", "LicenseUrl"):
        check_text(locale, field, URL, where, max_length=2048)
    check(locale.get("License") == "MIT", f"{where}: License is not MIT")
    tags = locale.get("Tags") or []
    check(len(tags) <= 16 and all(isinstance(t, str) and 1 <= len(t) <= 40 and " " not in t for t in tags),
          f"{where}: Tags are not up to 16 single words")

    manifest = read_winget(folder, f"{IDENTIFIER}.installer.yaml", "installer", version)
    where = "winget installer"
    check(manifest.get("InstallerType") in INSTALLER_TYPES, f"{where}: InstallerType is not one of the schema's")
    check(manifest.get("InstallerType") == "nullsoft", f"{where}: the installer is not declared as NSIS (nullsoft)")
    check(manifest.get("Scope") == "user", f"{where}: Scope is not user")
    check_text(manifest, "MinimumOSVersion", VERSION_NUMBERS, where)
    check_text(manifest, "ReleaseDate", DATE, where)
    switches = manifest.get("InstallerSwitches") or {}
    check(switches.keys() <= SWITCHES, f"{where}: InstallerSwitches has fields its schema does not know")
    check(switches.get("Silent") == "/S", f"{where}: the silent switch is not /S")
    check(set(manifest.get("InstallModes") or []) <= {"interactive", "silent", "silentWithProgress"},
          f"{where}: InstallModes has values its schema does not know")
    installers = manifest.get("Installers") or []
    check(len(installers) == 1, f"{where}: {len(installers)} installers, not one")
    for entry in installers:
        check(isinstance(entry, dict) and {"Architecture", "InstallerUrl", "InstallerSha256"} <= entry.keys(),
              f"{where}: an installer lacks Architecture, InstallerUrl or InstallerSha256")
        if not isinstance(entry, dict):
            continue
        check(entry.keys() <= INSTALLER_FIELDS, f"{where}: an installer has fields its schema does not know")
        check(entry.get("Architecture") == "x64", f"{where}: Architecture is not x64")
        check_text(entry, "InstallerUrl", URL, where, max_length=2048)
        check(str(entry.get("InstallerUrl", "")).endswith("/" + installer_name),
              f"{where}: InstallerUrl does not name {installer_name}")
        check_text(entry, "InstallerSha256", SHA256, where)
        check(str(entry.get("InstallerSha256", "")).lower() == sha256_of(build / installer_name),
              f"{where}: InstallerSha256 is not the SHA-256 of {installer_name}")


def check_scoop(build, version, zip_name):
    path = build / "manifests" / "scoop" / "tarnwhistle.json"
    where = "scoop/tarnwhistle.json"
    try:
        manifest = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        problems.append(f"{where}: {error}")
        return
    check("version" in manifest, f"{where}: lacks version, which the schema requires")
    unknown = manifest.keys() - SCOOP_FIELDS
    check(not unknown, f"{where}: has fields the schema does not allow: {sorted(unknown)}")
    check(re.match(r"^[\w\-.+_]+$", str(manifest.get("version", ""))), f"{where}: version does not match the schema")
    check(manifest.get("version") == version, f"{where}: version is not the program's {version}")
    # The main bucket asks for these as well.
    for field in ("description", "homepage", "license"):
        check(isinstance(manifest.get(field), str) and manifest[field], f"{where}: lacks {field}")
    check(URL.match(str(manifest.get("homepage", ""))), f"{where}: homepage is not a web address")
    check(manifest.get("license") == "MIT", f"{where}: license is not MIT")
    download = (manifest.get("architecture") or {}).get("64bit") or {}
    check(download.keys() <= SCOOP_ARCHITECTURE_FIELDS, f"{where}: architecture.64bit has fields the schema does not allow")
    check(URL.match(str(download.get("url", ""))) and "$" not in str(download.get("url", "")),
          f"{where}: architecture.64bit.url is not a web address")
    check(str(download.get("url", "")).endswith("/" + zip_name), f"{where}: the url does not name {zip_name}")
    check(str(download.get("hash", "")).lower() == sha256_of(build / zip_name),
          f"{where}: the hash is not the SHA-256 of {zip_name}")
    check(manifest.get("bin") == "tarnwhistle.exe", f"{where}: bin is not tarnwhistle.exe")
    shortcuts = manifest.get("shortcuts")
    check(isinstance(shortcuts, list) and shortcuts and all(
        isinstance(s, list) and 2 <= len(s) <= 4 and all(isinstance(p, str) for p in s) for s in shortcuts),
        f"{where}: shortcuts is not a list of [program, name] lists")
    check(shortcuts and shortcuts[0][:2] == ["tarnwhistle.exe", "Tarnwhistle"],
          f"{where}: no Start-menu shortcut named Tarnwhistle")
    check(manifest.get("extract_dir") == "tarnwhistle-windows-x64", f"{where}: extract_dir is not the zip's folder")


def main():
    build = pathlib.Path(sys.argv[1])
    root = pathlib.Path(__file__).resolve().parents[2]
    version = re.search(r'kProgramVersion\[\] = "(.*)";', (root / "app" / "help_texts.h").read_text()).group(1)
    check_winget(build, version, f"tarnwhistle-{version}-x64-setup.exe")
    check_scoop(build, version, f"tarnwhistle-{version}-x64-portable.zip")
    for problem in problems:
        print(f"FAIL: {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print("Package manifests: passed (winget 1.10.0 multi-file, Scoop)")


if __name__ == "__main__":
    main()
