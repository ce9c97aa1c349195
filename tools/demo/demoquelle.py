#!/usr/bin/python3
"""Generates the demo update source: two versions of a small but realistic Ostrel Studio.

usage: demoquelle.py --build BUILD --quelle OUT [--klein] [--arbeit DIR]

BUILD is a configured build folder; its demo root (BUILD/ostrel-demo-root, made by the
configure step) signs the packages through a code-signing certificate that this script
issues once beside it (BUILD/ostrel-demo-root/demo-signierer.*, key mode 0600; nothing
outside this build trusts it). OUT becomes an update source folder with the layout the
installer reads (content-addressed "dateien/<sha256>", "fassungen/<V>/", "ziel.json").

Versions: 1.0.0.1 and 1.1.0.1. "ziel.json" names 1.0.0.1, so a first install gets the
older one; `freigabe 1.1.0.1` (or --neueste) publishes the newer one for the update.

The product: the programs "Ostrel.Studio.App" and "host/Ostrel.Studio.Host", libraries,
resources, SDK headers and project templates, the workloads file with a fixed base
workload "grundausstattung" and preselected workloads, and plugins under
"erweiterungen/<id>/" with their "erweiterung.json" and dependencies. About 370 files and
40 MB per version; --klein makes the same layout with small files for quick tests.
Contents are pseudo-random but fixed, so the same run gives the same source.
"""

import argparse
import datetime
import fcntl
import hashlib
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import rsa
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

HIER = os.path.dirname(os.path.abspath(__file__))
QUELLBAU = os.path.join(HIER, "..", "quellbau", "quellbau.py")
FASSUNGEN = ["1.0.0.1", "1.1.0.1"]

# id, name, description, version per product version (None: not in that version),
# dependencies, size of the entry library in KB, extra files
PLUGINS = [
    ("ostrel.git", "Git", "Versionsverwaltung mit Git: Änderungen, Zweige, Verlauf und Vergleich.",
     ["2.4.0", "2.5.1"], [], 1800, ["bilder/git.svg", "vorlagen/gitignore.txt"]),
    ("ostrel.suche", "Suche", "Volltextsuche und Ersetzen über den ganzen Arbeitsbereich.",
     ["1.8.2", "1.8.2"], [], 700, ["bilder/suche.svg"]),
    ("ostrel.sprachserver", "Sprachserver-Anbindung", "Gemeinsame Grundlage der Sprachdienste (LSP).",
     ["3.0.0", "3.1.0"], [], 1200, []),
    ("ostrel.typescript", "TypeScript und JavaScript", "Sprachdienst, Fehlerliste und Umgestaltung für TypeScript.",
     ["5.2.0", "5.3.0"], ["ostrel.sprachserver"], 2600, ["grammatik/typescript.json", "grammatik/javascript.json"]),
    ("ostrel.web-werkzeuge", "Web-Werkzeuge", "HTML, CSS, Vorschau im Browser und ein Entwicklungsserver.",
     ["1.3.0", "1.4.0"], ["ostrel.typescript"], 1500, ["bilder/web.svg", "vorlagen/index.html"]),
    ("ostrel.sql-sprachen", "SQL-Sprachen", "Hervorhebung und Vervollständigung für PostgreSQL, MySQL und SQLite.",
     ["1.2.0", "1.2.0"], [], 600, ["grammatik/sql.json"]),
    ("ostrel.tabellen", "Tabellen", "Tabellenansicht für Abfrageergebnisse und CSV-Dateien.",
     ["2.0.0", "2.1.0"], [], 900, []),
    ("ostrel.datenbank-werkzeuge", "Datenbank-Werkzeuge", "Abfragen schreiben, Schemata durchsuchen, Ergebnisse ansehen.",
     ["3.2.1", "3.3.0"], ["ostrel.sql-sprachen", "ostrel.tabellen"], 2200, ["bilder/symbol.png", "LIESMICH.md"]),
    ("ostrel.geraete", "Geräteverwaltung", "Emulatoren und angeschlossene Geräte für mobile Apps.",
     ["1.0.4", "1.1.0"], [], 1100, []),
    ("ostrel.android", "Android", "Android-Apps bauen, auf Geräten starten und untersuchen.",
     ["4.1.0", "4.2.0"], ["ostrel.geraete"], 3000, ["vorlagen/AndroidManifest.xml"]),
    ("ostrel.ios", "iOS", "iOS-Apps bauen und im Simulator starten.",
     ["4.1.0", "4.2.0"], ["ostrel.geraete"], 2800, []),
    ("ostrel.ki-assistent", "KI-Assistent", "Vorschläge beim Schreiben und Erklärungen zum markierten Code.",
     [None, "0.9.0"], ["ostrel.sprachserver"], 2400, ["bilder/assistent.svg"]),
]

ARBEITSLASTEN = [
    ("grundausstattung", "Grundausstattung", "Editor, Suche und Versionsverwaltung: immer dabei.", True,
     ["ostrel.git", "ostrel.suche"]),
    ("web", "Webentwicklung", "TypeScript, JavaScript, HTML und CSS mit Vorschau.", True, ["ostrel.web-werkzeuge"]),
    ("daten", "Datenbanken", "SQL schreiben, Schemata durchsuchen und Daten ansehen.", False,
     ["ostrel.datenbank-werkzeuge"]),
    ("mobil", "Mobile Apps", "Apps für Android und iOS mit Geräteverwaltung.", False, ["ostrel.android", "ostrel.ios"]),
]


class Baum:
    def __init__(self, wurzel, klein, fassung_nr):
        self.wurzel = wurzel
        self.klein = klein
        self.nr = fassung_nr
        self.anzahl = 0
        self.bytes = 0

    def datei(self, pfad, daten):
        voll = os.path.join(self.wurzel, pfad)
        os.makedirs(os.path.dirname(voll), exist_ok=True)
        with open(voll, "wb") as f:
            f.write(daten)
        self.anzahl += 1
        self.bytes += len(daten)

    def binaer(self, pfad, kb, saat):
        """Pseudo-random bytes: fixed by the seed, so an unchanged file of the next
        version has the same content (and is copied, not fetched, by the update)."""
        groesse = max(1, kb * 1024 // (64 if self.klein else 1))
        zufall = random.Random(saat)
        self.datei(pfad, zufall.randbytes(groesse))

    def text(self, pfad, inhalt):
        self.datei(pfad, inhalt.encode("utf-8"))


def manifest(plugin, version):
    pid, name, beschreibung, _, braucht, _, extra = plugin
    kurz = pid.split(".", 1)[1].lower()
    m = {
        "id": pid,
        "name": name,
        "version": version,
        "einstieg": "Ostrel." + pid.split(".", 1)[1].capitalize() + ".dll",
        "produkt": "studio",
        "herausgeber": "ostrel",
        "beschreibung": beschreibung,
        "kategorien": ["Werkzeuge"],
        "lizenz": "MIT",
        "abhaengigkeiten": {b: ">=1.0" for b in braucht},
        "aktivierung": ["beimStart"] if not braucht else ["befehl:ostrel." + kurz + ".oeffnen"],
        "beitraege": {
            "befehle": [
                {"id": "ostrel." + kurz + ".oeffnen", "titel": name + " öffnen", "kategorie": name},
                {"id": "ostrel." + kurz + ".einstellungen", "titel": name + ": Einstellungen",
                 "wenn": "arbeitsbereich.offen"},
            ],
            "menues": [
                {"ort": "haupt/ansicht", "befehl": "ostrel." + kurz + ".oeffnen", "gruppe": "2_werkzeuge"},
            ],
            "einstellungen": [
                {"schluessel": "ostrel." + kurz + ".aktiv", "typ": "wahrheitswert", "vorgabe": True,
                 "titel": name + " einschalten", "seite": "Erweiterungen/" + name},
            ],
        },
    }
    if any(e.startswith("bilder/") for e in extra):
        m["symbol"] = next(e for e in extra if e.startswith("bilder/"))
    return json.dumps(m, ensure_ascii=False, indent=2) + "\n"


def baue_fassung(wurzel, fassung, klein):
    nr = FASSUNGEN.index(fassung)
    b = Baum(wurzel, klein, nr)
    # Programs: the app is a launcher script, the host a large binary that every version changes.
    b.text("Ostrel.Studio.App", "#!/bin/sh\n# Ostrel Studio " + fassung + "\nexec \"$(dirname \"$0\")/host/Ostrel.Studio.Host\" \"$@\"\n")
    b.binaer("host/Ostrel.Studio.Host", 6144, "host" + fassung)
    # Libraries: a few change with the new version, most stay the same.
    bibliotheken = ["kern", "ui", "text", "schrift", "raster", "bild", "netz", "krypto", "json", "zip",
                    "sprachdienst", "debugger", "terminal", "git2", "sqlite3", "icu", "harfbuzz", "freetype",
                    "skia-klein", "zlib"]
    geaendert = {"kern", "ui", "debugger", "sprachdienst"}
    for i, name in enumerate(bibliotheken):
        saat = "lib" + name + (fassung if name in geaendert else "")
        b.binaer("lib/libostrel-" + name + ".dylib", 400 + (i * 137) % 1600, saat)
    # Resources: icons, themes, translations.
    for i in range(60):
        b.binaer("ressourcen/symbole/symbol-%02d.png" % i, 4 + i % 9, "symbol%d" % i)
    for thema in ["hell", "dunkel", "kontrast-hell", "kontrast-dunkel"]:
        b.text("ressourcen/themen/" + thema + ".json",
               json.dumps({"name": thema, "farben": {"hintergrund": "#FFFFFF" if "hell" in thema else "#1E1E1E",
                                                     "akzent": "#0078D4"}}, indent=2) + "\n")
    for sprache in ["de", "en", "fr", "it", "es"]:
        for bereich in ["allgemein", "editor", "fehler", "einstellungen"]:
            zufall = random.Random(sprache + bereich + ("2" if nr and bereich == "editor" else ""))
            zeilen = ["%s.%s.text%03d = Text %d" % (bereich, sprache, k, zufall.randint(0, 10 ** 6)) for k in range(120)]
            b.text("ressourcen/sprachen/%s/%s.properties" % (sprache, bereich), "\n".join(zeilen) + "\n")
    # SDK headers and project templates.
    for i in range(120):
        modul = ["kern", "ui", "text", "netz", "daten", "werkzeuge"][i % 6]
        b.text("sdk/include/ostrel/%s/teil%03d.h" % (modul, i),
               "#pragma once\n// Ostrel SDK %s, Teil %d\nnamespace ostrel::%s { int Teil%03d(); }\n" % (fassung, i, modul, i))
    for vorlage in ["konsole", "bibliothek", "web-app", "web-api", "android-app", "ios-app", "test", "leer"]:
        b.text("vorlagen/%s/vorlage.json" % vorlage, json.dumps({"name": vorlage, "fassung": fassung}) + "\n")
        b.text("vorlagen/%s/LIESMICH.md" % vorlage, "# Vorlage %s\n\nErzeugt ein neues Projekt.\n" % vorlage)
        b.binaer("vorlagen/%s/vorschau.png" % vorlage, 24, "vorschau" + vorlage)
    b.text("LIZENZ.txt", "Ostrel Studio " + fassung + "\nNur zur Vorführung.\n")
    # Workloads and plugins.
    lasten = []
    for lid, name, beschreibung, vor, plugins in ARBEITSLASTEN:
        if nr == 1 and lid == "grundausstattung":
            plugins = plugins + ["ostrel.ki-assistent"]
        lasten.append({"id": lid, "name": name, "beschreibung": beschreibung, "vorgewaehlt": vor, "plugins": plugins})
    b.text("installer/arbeitslasten.json", json.dumps({"arbeitslasten": lasten}, ensure_ascii=False, indent=2) + "\n")
    for plugin in PLUGINS:
        pid, _, _, versionen, _, kb, extra = plugin
        version = versionen[nr]
        if version is None:
            continue
        ordner = "erweiterungen/" + pid + "/"
        b.text(ordner + "erweiterung.json", manifest(plugin, version))
        b.binaer(ordner + "Ostrel." + pid.split(".", 1)[1].capitalize() + ".dll", kb, pid + version)
        for e in extra:
            if e.endswith((".png", ".svg")):
                b.binaer(ordner + e, 6, pid + e)
            else:
                b.text(ordner + e, "# %s %s\n%s\n" % (pid, version, e))
    return b


def signierer(build):
    """The demo signer: a code-signing certificate under the build's demo root, issued
    once and kept beside the root (its key mode 0600)."""
    ordner = os.path.join(build, "ostrel-demo-root")
    wurzel_cer = os.path.join(ordner, "ostrel-demo-root.cer")
    wurzel_key = os.path.join(ordner, "ostrel-demo-root.key")
    if not os.path.exists(wurzel_cer) or not os.path.exists(wurzel_key):
        sys.exit("demoquelle: keine Demo-Root in %s (der Build muss ohne OSTREL_ROOT_CERT konfiguriert sein)" % ordner)
    blatt_key = os.path.join(ordner, "demo-signierer.key")
    blatt_der = os.path.join(ordner, "demo-signierer.der")
    # Tests run many of these at once: only one may issue, and the others must not see
    # a key of one issue beside the certificate of another.
    with open(os.path.join(ordner, "demo-signierer.sperre"), "a") as sperre:
        fcntl.flock(sperre, fcntl.LOCK_EX)
        return stelle_aus_unter_sperre(wurzel_cer, wurzel_key, blatt_key, blatt_der)


def stelle_aus_unter_sperre(wurzel_cer, wurzel_key, blatt_key, blatt_der):
    """Issues the demo signer unless a current one exists; the caller holds the lock."""
    if (os.path.exists(blatt_key) and os.path.exists(blatt_der)
            and os.path.getmtime(blatt_der) >= os.path.getmtime(wurzel_cer)):
        return blatt_key, blatt_der
    with open(wurzel_cer, "rb") as f:
        wurzel = x509.load_der_x509_certificate(f.read())
    with open(wurzel_key, "rb") as f:
        wurzel_schluessel = serialization.load_pem_private_key(f.read(), password=None)
    schluessel = rsa.generate_private_key(public_exponent=65537, key_size=3072)
    jetzt = datetime.datetime.now(datetime.timezone.utc)
    zert = (x509.CertificateBuilder()
            .subject_name(x509.Name([x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Ostrel"),
                                     x509.NameAttribute(NameOID.COMMON_NAME, "Ostrel Studio Demo-Signatur")]))
            .issuer_name(wurzel.subject)
            .public_key(schluessel.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(jetzt - datetime.timedelta(days=1))
            .not_valid_after(min(jetzt + datetime.timedelta(days=730), wurzel.not_valid_after_utc
                                 if hasattr(wurzel, "not_valid_after_utc") else wurzel.not_valid_after.replace(
                                     tzinfo=datetime.timezone.utc)))
            .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
            .add_extension(x509.KeyUsage(digital_signature=True, content_commitment=False, key_encipherment=False,
                                         data_encipherment=False, key_agreement=False, key_cert_sign=False,
                                         crl_sign=False, encipher_only=False, decipher_only=False), critical=True)
            .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.CODE_SIGNING]), critical=False)
            .sign(wurzel_schluessel, hashes.SHA256()))
    neu = blatt_key + ".neu"
    fd = os.open(neu, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "wb") as f:
        f.write(schluessel.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                         serialization.NoEncryption()))
    os.replace(neu, blatt_key)
    with open(blatt_der + ".neu", "wb") as f:
        f.write(zert.public_bytes(serialization.Encoding.DER))
    os.replace(blatt_der + ".neu", blatt_der)
    return blatt_key, blatt_der


def main(argv):
    p = argparse.ArgumentParser(description="Erzeugt die Demo-Aktualisierungsquelle.")
    p.add_argument("--build", required=True, help="konfigurierter Build-Ordner mit Demo-Root")
    p.add_argument("--quelle", required=True, help="Ordner der Quelle (wird neu angelegt)")
    p.add_argument("--klein", action="store_true", help="gleicher Aufbau mit kleinen Dateien")
    p.add_argument("--neueste", action="store_true", help="ziel.json nennt gleich 1.1.0.1")
    p.add_argument("--baeume", help="Ordner für die Bäume der Fassungen (bleiben erhalten)")
    a = p.parse_args(argv)

    schluessel, zertifikat = signierer(a.build)
    if os.path.exists(a.quelle):
        shutil.rmtree(a.quelle)
    arbeit = a.baeume or tempfile.mkdtemp(prefix="ostrel-demo-")
    try:
        # The newer version first without touching ziel.json, then the older one names itself.
        for fassung in reversed(FASSUNGEN):
            wurzel = os.path.join(arbeit, fassung)
            if os.path.exists(wurzel):
                shutil.rmtree(wurzel)
            b = baue_fassung(wurzel, fassung, a.klein)
            zusatz = ["--kein-ziel"] if fassung != FASSUNGEN[0] else []
            subprocess.run(["/usr/bin/python3", QUELLBAU, "--baum", wurzel, "--quelle", a.quelle, "--fassung", fassung,
                            "--schluessel", schluessel, "--zertifikat", zertifikat] + zusatz,
                           check=True, stdout=subprocess.DEVNULL)
            print("Fassung %s: %d Dateien, %.1f MB" % (fassung, b.anzahl, b.bytes / 1048576))
    finally:
        if not a.baeume:
            shutil.rmtree(arbeit, ignore_errors=True)
    if a.neueste:
        freigabe(a.quelle, FASSUNGEN[-1])
    print("Quelle: %s (ziel.json: %s)" % (a.quelle, FASSUNGEN[-1] if a.neueste else FASSUNGEN[0]))
    return 0


def freigabe(quelle, fassung):
    """Publishes a version that the source already holds: ziel.json names it."""
    if not os.path.isdir(os.path.join(quelle, "fassungen", fassung)):
        sys.exit("demoquelle: die Quelle hat keine Fassung %s" % fassung)
    neu = os.path.join(quelle, "ziel.json.neu")
    with open(neu, "w", encoding="utf-8") as f:
        json.dump({"fassung": fassung}, f, indent=2)
    os.replace(neu, os.path.join(quelle, "ziel.json"))


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "freigabe":
        if len(sys.argv) != 4:
            sys.exit("usage: demoquelle.py freigabe QUELLE FASSUNG")
        freigabe(sys.argv[2], sys.argv[3])
        sys.exit(0)
    sys.exit(main(sys.argv[1:]))
