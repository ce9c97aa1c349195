#!/usr/bin/python3
"""Builds an update source folder from a plain directory tree.

The tree is one version of the product exactly as it will be installed: its files,
"installer/arbeitslasten.json" when the version has workloads and the plugins under
"erweiterungen/<id>/" with their "erweiterung.json". The tool writes into the source
folder (which may already hold other versions):

  dateien/<sha256>                  every file of the tree, named by its content
  fassungen/<V>/manifest.zip        the signed package with "manifest.json"
  fassungen/<V>/<rid>.json          the platform order file of each platform
  ziel.json                         names <V> as the newest version

The package is a signed package: "inhalt.json" lists "manifest.json" with its size and
SHA-256, "signatur.json" holds the signer's certificates and an RSA PKCS#1 v1.5
SHA-256 signature over the exact bytes of "inhalt.json".

Switches that build broken sources on purpose, for tests:
  --unsigniert       no "signatur.json" (and no "inhalt.json")
  --manipuliert      "manifest.json" changed after signing; the order matches the package
  --falsche-sha      the order names a SHA-256 that is not the package's
  --fremdpfad P      the manifest lists one more file under the path P (e.g. "../x")
  --ohne-einzeldateien  the order does not offer single files

Usage:
  quellbau.py --baum DIR --quelle OUT --fassung 1.0.0.1 [--rid osx-x64 ...]
              (--pki TESTPKI [--signierer blatt]
               | --schluessel leaf.pem --zertifikat leaf.der [--zertifikat inter.der ...])
"""

import argparse
import hashlib
import json
import os
import shutil
import sys

from cryptography import x509
from cryptography.hazmat.primitives import serialization

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testpki"))
import testpki  # noqa: E402

BEKANNTE_RIDS = ["win-x64", "win-arm64", "osx-x64", "osx-arm64", "linux-x64", "linux-arm64"]
PAKETNAME = "manifest.zip"


def sha256(daten: bytes) -> str:
    return hashlib.sha256(daten).hexdigest()


def sha256_datei(pfad: str) -> str:
    h = hashlib.sha256()
    with open(pfad, "rb") as f:
        while True:
            stueck = f.read(1 << 20)
            if not stueck:
                return h.hexdigest()
            h.update(stueck)


def dateien_des_baums(baum: str):
    """(relative path with "/", full path) of every regular file, in ordinal order."""
    gefunden = []
    for wurzel, ordner, dateien in os.walk(baum):
        ordner.sort()
        for name in dateien:
            voll = os.path.join(wurzel, name)
            if os.path.islink(voll) or not os.path.isfile(voll):
                continue
            rel = os.path.relpath(voll, baum).replace(os.sep, "/")
            gefunden.append((rel, voll))
    gefunden.sort(key=lambda e: e[0].encode("utf-16-be"))
    return gefunden


def lade_stelle(schluessel_pfad: str, zertifikat_pfad: str):
    """A signer from a key file and a certificate file (PEM or DER)."""
    with open(zertifikat_pfad, "rb") as f:
        roh = f.read()
    zert = x509.load_pem_x509_certificate(roh) if b"-----BEGIN" in roh else x509.load_der_x509_certificate(roh)
    with open(schluessel_pfad, "rb") as f:
        roh = f.read()
    schluessel = (serialization.load_pem_private_key(roh, password=None) if b"-----BEGIN" in roh
                  else serialization.load_der_private_key(roh, password=None))
    return testpki.Stelle(os.path.basename(zertifikat_pfad), zert, schluessel)


def signierer_und_kette(a):
    """The signer and the further certificates of its chain: from a test PKI folder made
    by tools/testpki (signer and "zwischen"), or from explicit files."""
    if a.pki:
        pki = testpki.Pki(a.pki)
        kette = [pki.lade("zwischen")] if os.path.exists(os.path.join(a.pki, "zwischen.der")) else []
        return pki.lade(a.signierer), kette
    kette = [lade_stelle_nur_zertifikat(z) for z in a.zertifikat[1:]]
    return lade_stelle(a.schluessel, a.zertifikat[0]), kette


def lade_stelle_nur_zertifikat(pfad: str):
    with open(pfad, "rb") as f:
        roh = f.read()
    zert = x509.load_pem_x509_certificate(roh) if b"-----BEGIN" in roh else x509.load_der_x509_certificate(roh)
    return testpki.Stelle(os.path.basename(pfad), zert, None)


def json_text(wert) -> bytes:
    return json.dumps(wert, ensure_ascii=False, indent=2).encode("utf-8")


def baue_paket(pfad: str, manifest: bytes, a):
    """The signed package through the test PKI's own package writer, so the format has
    one implementation on the test side."""
    dateien = [("manifest.json", manifest)]
    if a.unsigniert:
        testpki.paket(pfad, dateien, ohne_signatur=True)
        return
    signierer, kette = signierer_und_kette(a)
    # A tampered package keeps the signed table of contents but carries other bytes.
    archiv = [("manifest.json", manifest + b" ")] if a.manipuliert else None
    testpki.paket(pfad, dateien, signierer, kette, archiv=archiv)


def schreibe(pfad: str, daten: bytes):
    os.makedirs(os.path.dirname(pfad), exist_ok=True)
    neu = pfad + ".neu"
    with open(neu, "wb") as f:
        f.write(daten)
    os.replace(neu, pfad)


def main(argv):
    p = argparse.ArgumentParser(description="Baut eine Aktualisierungsquelle aus einem Verzeichnisbaum.")
    p.add_argument("--baum", required=True, help="Ordner mit den Dateien der Fassung")
    p.add_argument("--quelle", required=True, help="Ordner der Quelle (wird ergänzt)")
    p.add_argument("--fassung", required=True, help="Fassungsnummer, z. B. 1.0.0.1")
    p.add_argument("--rid", action="append", help="Plattform (mehrfach); Vorgabe osx-arm64 und osx-x64")
    p.add_argument("--produkt", default="studio")
    p.add_argument("--pki", help="Ordner einer Test-PKI von tools/testpki")
    p.add_argument("--signierer", default="blatt", help="Name des Signierers in der Test-PKI")
    p.add_argument("--schluessel", help="privater Schlüssel des Signierers (PEM oder DER)")
    p.add_argument("--zertifikat", action="append", default=[],
                   help="Zertifikat (PEM oder DER); das erste ist das des Signierers")
    p.add_argument("--unsigniert", action="store_true")
    p.add_argument("--manipuliert", action="store_true")
    p.add_argument("--falsche-sha", action="store_true")
    p.add_argument("--ohne-einzeldateien", action="store_true")
    p.add_argument("--fremdpfad", action="append", default=[])
    p.add_argument("--kein-ziel", action="store_true", help="ziel.json nicht anfassen")
    a = p.parse_args(argv)

    rids = a.rid or ["osx-arm64", "osx-x64"]
    for rid in rids:
        if rid not in BEKANNTE_RIDS:
            p.error(f"unbekannte Plattform {rid}")
    if not a.unsigniert and not a.pki and (not a.schluessel or not a.zertifikat):
        p.error("--pki oder --schluessel und --zertifikat sind nötig (oder --unsigniert)")
    if not os.path.isdir(a.baum):
        p.error(f"kein Ordner: {a.baum}")

    dateien_ordner = os.path.join(a.quelle, "dateien")
    os.makedirs(dateien_ordner, exist_ok=True)
    eintraege = []
    for rel, voll in dateien_des_baums(a.baum):
        h = sha256_datei(voll)
        ziel = os.path.join(dateien_ordner, h)
        if not os.path.exists(ziel):
            shutil.copyfile(voll, ziel + ".neu")
            os.replace(ziel + ".neu", ziel)
        eintraege.append({"pfad": rel, "sha256": h, "groesse": os.path.getsize(voll)})
    for i, fremd in enumerate(a.fremdpfad):
        daten = f"fremd {i}\n".encode()
        h = sha256(daten)
        schreibe(os.path.join(dateien_ordner, h), daten)
        eintraege.append({"pfad": fremd, "sha256": h, "groesse": len(daten)})

    manifest = json_text({
        "produkt": a.produkt,
        "fassung": a.fassung,
        "mindestStarter": None,
        "rids": {rid: {"dateien": eintraege} for rid in rids},
    })
    fassung_ordner = os.path.join(a.quelle, "fassungen", a.fassung)
    os.makedirs(fassung_ordner, exist_ok=True)
    paket_pfad = os.path.join(fassung_ordner, PAKETNAME)
    baue_paket(paket_pfad + ".neu", manifest, a)
    os.replace(paket_pfad + ".neu", paket_pfad)
    paket_sha = sha256_datei(paket_pfad)
    if a.falsche_sha:
        paket_sha = paket_sha[:-1] + ("0" if paket_sha[-1] != "0" else "1")
    for rid in rids:
        auftrag = {"datei": PAKETNAME, "sha256": paket_sha, "signatur": ""}
        if not a.ohne_einzeldateien:
            auftrag["einzeldateien"] = True
        schreibe(os.path.join(fassung_ordner, rid + ".json"), json_text(auftrag))
    if not a.kein_ziel:
        schreibe(os.path.join(a.quelle, "ziel.json"), json_text({"fassung": a.fassung}))
    print(f"{a.fassung}: {len(eintraege)} Dateien, Paket {paket_sha}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
