#!/usr/bin/python3
"""Test PKI and signed packages for the package check, made with real keys.

Every private key is generated on this machine into the output folder (`schluessel/`)
and never leaves it; nothing here is meant to be committed or trusted by a shipped build.

  testpki.py pki --aus DIR
      root, intermediate, leaves, time-stamp authorities, revocation lists, time-stamp
      tokens and the table of test packages (see `pakete()`).
  testpki.py sperrdienst --pki DIR --port P --aus DIR2
      certificates whose revocation-list addresses point at http://127.0.0.1:P/ and the
      lists that the test server there serves (made at test time, when P is known).
  testpki.py signiere --pki DIR --ordner SRC --aus PAKET.zip [--signierer blatt]
                      [--zeitstempel JJJJ-MM-TTTHH:MM:SSZ] [--gespeichert]
      a signed package of every file below SRC (the way update sources are built).
  testpki.py beispiel --pki DIR --aus PAKET.zip --dateien N --bytes B [--gespeichert]
                      [--zeitstempel ...]
      a signed package of N pseudo-random files of B bytes in total (benchmarks).
"""

import argparse
import base64
import datetime
import hashlib
import json
import os
import random
import struct
import subprocess
import sys
import warnings
import zipfile
import zlib

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec, padding, rsa
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import der  # noqa: E402
from der import OID  # noqa: E402

UTC = datetime.timezone.utc


def t(s):
    return datetime.datetime.strptime(s, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=UTC)


# Fixed times, so the tests can name dates. The tests pass their verification time.
VON, BIS = t("2024-01-01T00:00:00Z"), t("2034-01-01T00:00:00Z")
CA_VON, CA_BIS = t("2020-01-01T00:00:00Z"), t("2040-01-01T00:00:00Z")
PRUEFZEIT = "2026-06-01T12:00:00Z"  # inside every normal validity period
ZEITSTEMPELZEIT = t("2025-06-01T12:00:00Z")

HASH = {"sha256": hashes.SHA256, "sha384": hashes.SHA384, "sha512": hashes.SHA512}
HASHLIB = {"sha256": hashlib.sha256, "sha384": hashlib.sha384, "sha512": hashlib.sha512, "md5": hashlib.md5}


class Stelle:
    """A certificate with its key, stored as <name>.der/.pem and schluessel/<name>.pem."""

    def __init__(self, name, zert, schluessel):
        self.name, self.zert, self.schluessel = name, zert, schluessel

    @property
    def der(self):
        return self.zert.public_bytes(serialization.Encoding.DER)


class Pki:
    def __init__(self, ordner):
        self.ordner = ordner
        os.makedirs(os.path.join(ordner, "schluessel"), exist_ok=True)
        self.stellen = {}
        self.seriennummer = 0x1000

    def schreibe(self, name, daten):
        with open(os.path.join(self.ordner, name), "wb") as f:
            f.write(daten)

    def merke(self, stelle):
        self.stellen[stelle.name] = stelle
        self.schreibe(stelle.name + ".der", stelle.der)
        self.schreibe(stelle.name + ".pem", stelle.zert.public_bytes(serialization.Encoding.PEM))
        pfad = os.path.join(self.ordner, "schluessel", stelle.name + ".pem")
        with open(os.open(pfad, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "wb") as f:
            f.write(stelle.schluessel.private_bytes(
                serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8, serialization.NoEncryption()))
        return stelle

    def lade(self, name):
        with open(os.path.join(self.ordner, name + ".der"), "rb") as f:
            zert = x509.load_der_x509_certificate(f.read())
        with open(os.path.join(self.ordner, "schluessel", name + ".pem"), "rb") as f:
            schluessel = serialization.load_pem_private_key(f.read(), None)
        self.stellen[name] = Stelle(name, zert, schluessel)
        return self.stellen[name]

    def zertifikat(self, name, subjekt, aussteller=None, ca=False, eku=None, eku_kritisch=False,
                   von=VON, bis=BIS, schluessel=None, adressen=None, seriennummer=None, org=None,
                   hashverfahren=hashes.SHA256, verwendung=None):
        schluessel = schluessel or rsa.generate_private_key(public_exponent=65537, key_size=2048)
        attribute = []
        if org:
            attribute.append(x509.NameAttribute(NameOID.ORGANIZATION_NAME, org))
        attribute.append(x509.NameAttribute(NameOID.COMMON_NAME, subjekt))
        name_obj = x509.Name(attribute)
        if seriennummer is None:
            self.seriennummer += 1
            seriennummer = self.seriennummer
        b = (x509.CertificateBuilder()
             .subject_name(name_obj)
             .issuer_name(aussteller.zert.subject if aussteller else name_obj)
             .public_key(schluessel.public_key())
             .serial_number(seriennummer)
             .not_valid_before(von).not_valid_after(bis)
             .add_extension(x509.BasicConstraints(ca=ca, path_length=None), critical=True)
             .add_extension(x509.SubjectKeyIdentifier.from_public_key(schluessel.public_key()), critical=False))
        if ca:
            b = b.add_extension(x509.KeyUsage(digital_signature=True, content_commitment=False, key_encipherment=False,
                                              data_encipherment=False, key_agreement=False, key_cert_sign=True,
                                              crl_sign=True, encipher_only=False, decipher_only=False), critical=True)
        if verwendung:  # key usages of a leaf, e.g. {"key_encipherment"}
            alle = ("digital_signature", "content_commitment", "key_encipherment", "data_encipherment",
                    "key_agreement", "key_cert_sign", "crl_sign", "encipher_only", "decipher_only")
            b = b.add_extension(x509.KeyUsage(**{n: n in verwendung for n in alle}), critical=True)
        if eku:
            b = b.add_extension(x509.ExtendedKeyUsage(eku), critical=eku_kritisch)
        if adressen:
            b = b.add_extension(x509.CRLDistributionPoints([
                x509.DistributionPoint([x509.UniformResourceIdentifier(a) for a in adressen], None, None, None)]),
                critical=False)
        unterzeichner = aussteller.schluessel if aussteller else schluessel
        zert = b.sign(unterzeichner, hashverfahren())
        return self.merke(Stelle(name, zert, schluessel))

    # ----- revocation lists -------------------------------------------------------

    def sperrliste(self, name, aussteller, diese, naechste, gesperrt=(), algorithmus="sha256rsa",
                   schluessel=None, aussteller_name=None):
        """gesperrt: serial numbers as int or as raw INTEGER content bytes."""
        eintraege = []
        for s in gesperrt:
            serie = der.ganzzahl_roh(s) if isinstance(s, bytes) else der.ganzzahl(s)
            eintraege.append(der.seq(serie, der.utc_zeit(diese)))
        alg = der.algorithmus(OID[algorithmus], parameter=not algorithmus.startswith("ecdsa"))
        tbs = der.seq(der.ganzzahl(1), alg,
                      aussteller_name if aussteller_name is not None else aussteller.zert.subject.public_bytes(),
                      der.zeit(diese),
                      der.zeit(naechste) if naechste else b"",
                      der.seq(*eintraege) if eintraege else b"")
        unterschrift = signiere(schluessel or aussteller.schluessel, tbs, algorithmus)
        liste = der.seq(tbs, alg, der.bits(unterschrift))
        if name:
            self.schreibe(name, liste)
        return liste


def signiere(schluessel, daten, algorithmus):
    name = {"sha256rsa": "sha256", "sha384rsa": "sha384", "sha512rsa": "sha512", "rsa": "sha256",
            "ecdsa256": "sha256", "ecdsa384": "sha384", "ecdsa512": "sha512"}[algorithmus]
    if isinstance(schluessel, rsa.RSAPrivateKey):
        return schluessel.sign(daten, padding.PKCS1v15(), HASH[name]())
    return schluessel.sign(daten, ec.ECDSA(HASH[name]()))


# ----- time-stamp tokens ------------------------------------------------------------


def zeitstempel(stelle, daten, zeitpunkt=ZEITSTEMPELZEIT, bruch="", zertifikate=None, hash_abdruck="sha256",
                hash_signatur="sha256", signaturalgorithmus="sha256rsa", sid="aussteller", signierer=1,
                inhaltsart=OID["tstInfo"], econtent_art=OID["tstInfo"], content_art=OID["signedData"],
                attribute=True, attribut_inhaltsart=OID["tstInfo"], attribut_hash=None, signatur_kippen=False,
                abdruck=None, ber=False, fuellung=0):
    """An RFC 3161 token over `daten`, signed by `stelle`; every argument makes one variant."""
    zertifikate = [stelle] if zertifikate is None else zertifikate
    abdruck = HASHLIB[hash_abdruck](daten).digest() if abdruck is None else abdruck
    tst = der.seq(der.ganzzahl(1), der.oid("1.3.6.1.4.1.99999.1"),
                  der.seq(der.algorithmus(OID[hash_abdruck]), der.oktette(abdruck)),
                  der.ganzzahl(random.getrandbits(63)), der.allg_zeit(zeitpunkt, bruch),
                  der.ganzzahl(random.getrandbits(63)))
    signiert = [
        der.seq(der.oid(OID["contentType"]), der.menge(der.oid(attribut_inhaltsart))),
        der.seq(der.oid(OID["signingTime"]), der.menge(der.utc_zeit(zeitpunkt))),
        der.seq(der.oid(OID["messageDigest"]),
                der.menge(der.oktette(attribut_hash or HASHLIB[hash_signatur](tst).digest()))),
        der.seq(der.oid(OID["signingCertificateV2"]),
                der.menge(der.seq(der.seq(der.seq(der.oktette(hashlib.sha256(stelle.der).digest())))))),
    ]
    attr_menge = der.menge(*signiert)
    # The signature always uses the digest algorithm, whatever the signature algorithm says.
    unterschrift = bytearray(stelle.schluessel.sign(attr_menge, padding.PKCS1v15(),
                                                    HASH.get(hash_signatur, hashes.SHA256)()))
    signatur_alg = signaturalgorithmus
    if signatur_kippen:
        unterschrift[10] ^= 0x01
    if sid == "aussteller":
        sid_teil = der.seq(stelle.zert.issuer.public_bytes(), der.ganzzahl(stelle.zert.serial_number))
    else:
        ski = stelle.zert.extensions.get_extension_for_class(x509.SubjectKeyIdentifier).value.digest
        sid_teil = der.kontext(0, ski, zusammengesetzt=False)
    signer_info = der.seq(der.ganzzahl(1 if sid == "aussteller" else 3), sid_teil, der.algorithmus(OID[hash_signatur]),
                          (b"\xa0" + attr_menge[1:]) if attribute else b"",
                          der.algorithmus(OID[signatur_alg], parameter=not signatur_alg.startswith("ecdsa")),
                          der.oktette(bytes(unterschrift)))
    zerts = der.kontext(0, b"".join(z.der for z in zertifikate)) if zertifikate else b""
    sperren = der.kontext(1, der.oktette(b"\x00" * fuellung)) if fuellung else b""
    if ber:
        econtent = der.tlv_unbestimmt(0xA0, der.tlv_unbestimmt(0x24, der.oktette(tst[:20]) + der.oktette(tst[20:])))
        encap = der.tlv_unbestimmt(0x30, der.oid(econtent_art) + econtent)
        sd = der.tlv_unbestimmt(0x30, der.ganzzahl(3) + der.menge(der.algorithmus(OID[hash_signatur])) + encap + zerts
                                + sperren + der.menge_ungeordnet(*([signer_info] * signierer)))
        return der.tlv_unbestimmt(0x30, der.oid(content_art) + der.tlv_unbestimmt(0xA0, sd))
    encap = der.seq(der.oid(econtent_art), der.kontext(0, der.oktette(tst)))
    sd = der.seq(der.ganzzahl(3), der.menge(der.algorithmus(OID[hash_signatur])), encap, zerts, sperren,
                 der.menge_ungeordnet(*([signer_info] * signierer)))
    return der.seq(der.oid(content_art), der.kontext(0, sd))


def zeitstempel_genau(stelle, daten, groesse):
    """A valid token of exactly `groesse` bytes, padded in its skipped crls field."""
    fuellung = max(1, groesse - len(zeitstempel(stelle, daten, fuellung=1)))
    for _ in range(8):
        token = zeitstempel(stelle, daten, fuellung=fuellung)
        if len(token) == groesse:
            return token
        fuellung += groesse - len(token)
    raise RuntimeError("Token-Groesse nicht erreichbar")


# ----- packages ---------------------------------------------------------------------


def inhaltsverzeichnis(dateien):
    eintraege = [{"pfad": n, "groesse": len(d), "sha256": hashlib.sha256(d).hexdigest()} for n, d in dateien]
    return json.dumps({"format": 1, "eintraege": eintraege}, ensure_ascii=False).encode()


def signaturdatei(signierer, kette, inhalt, token=None, wert=None):
    wert = wert if wert is not None else signiere(signierer.schluessel, inhalt,
                                                  "sha256rsa" if isinstance(signierer.schluessel, rsa.RSAPrivateKey)
                                                  else "ecdsa256")
    d = {"format": 1, "zertifikate": [base64.b64encode(z.der).decode() for z in [signierer] + kette],
         "signatur": base64.b64encode(wert).decode()}
    if token is not None:
        d["zeitstempel"] = base64.b64encode(token(wert)).decode()
    return json.dumps(d).encode(), wert


def schreibe_zip(pfad, eintraege, gespeichert=False):
    """eintraege: (name, bytes) or (name, bytes, compress_type)."""
    warnings.simplefilter("ignore", UserWarning)  # duplicate names are made on purpose
    with zipfile.ZipFile(pfad, "w") as z:
        for e in eintraege:
            info = zipfile.ZipInfo(e[0], date_time=(2025, 1, 1, 0, 0, 0))
            info.compress_type = e[2] if len(e) > 2 else (zipfile.ZIP_STORED if gespeichert else zipfile.ZIP_DEFLATED)
            z.writestr(info, e[1])


def paket(pfad, dateien, signierer=None, kette=(), token=None, inhalt=None, zusatz=(), ohne_signatur=False,
          ohne_inhalt=False, archiv=None, gespeichert=False, wert=None):
    """dateien: the files listed in inhalt.json; archiv: the files really put in (default the same)."""
    inhalt = inhalt if inhalt is not None else inhaltsverzeichnis(dateien)
    eintraege = []
    if not ohne_inhalt:
        eintraege.append(("inhalt.json", inhalt))
    if not ohne_signatur:
        sig, _ = signaturdatei(signierer, list(kette), inhalt, token, wert)
        eintraege.append(("signatur.json", sig))
    eintraege += list(archiv if archiv is not None else dateien) + list(zusatz)
    schreibe_zip(pfad, eintraege, gespeichert)


def kippe_byte_in_eintrag(pfad, name):
    """Damages the stored data of one entry in place (its CRC no longer matches)."""
    with zipfile.ZipFile(pfad) as z:
        info = z.getinfo(name)
    with open(pfad, "r+b") as f:
        f.seek(info.header_offset)
        kopf = f.read(30)
        n, e = struct.unpack("<HH", kopf[26:30])
        f.seek(info.header_offset + 30 + n + e)
        b = f.read(1)
        f.seek(-1, 1)
        f.write(bytes([b[0] ^ 0xFF]))


def null_paket(pfad, groessen, signierer, kette):
    """Files of zeros, deflated and streamed: the size limits without the disk space."""
    block = bytes(1 << 20)
    dateien = []
    for i, g in enumerate(groessen):
        h = hashlib.sha256()
        rest = g
        while rest:
            n = min(rest, len(block))
            h.update(block[:n])
            rest -= n
        dateien.append({"pfad": f"null/{i}.bin", "groesse": g, "sha256": h.hexdigest()})
    inhalt = json.dumps({"format": 1, "eintraege": dateien}).encode()
    sig, _ = signaturdatei(signierer, kette, inhalt)
    with zipfile.ZipFile(pfad, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        z.writestr("inhalt.json", inhalt)
        z.writestr("signatur.json", sig)
        for d in dateien:
            info = zipfile.ZipInfo(d["pfad"], date_time=(2025, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            with z.open(info, "w") as f:
                rest = d["groesse"]
                while rest:
                    n = min(rest, len(block))
                    f.write(block[:n])
                    rest -= n


# ----- the build-time set -----------------------------------------------------------


def baue_pki(ordner):
    p = Pki(ordner)
    root = p.zertifikat("root", "Ostrel Test Root", ca=True, von=CA_VON, bis=CA_BIS)
    zw = p.zertifikat("zwischen", "Ostrel Test Zwischen", root, ca=True, von=CA_VON, bis=CA_BIS)
    fremd_root = p.zertifikat("fremd_root", "Fremde Root", ca=True, von=CA_VON, bis=CA_BIS)
    fremd_zw = p.zertifikat("fremd_zwischen", "Fremde Zwischen", fremd_root, ca=True, von=CA_VON, bis=CA_BIS)
    cs = [ExtendedKeyUsageOID.CODE_SIGNING]
    blatt = p.zertifikat("blatt", "Ostrel Signierer", zw, eku=cs, org="Müller & Söhne GmbH")
    p.zertifikat("blatt_ecdsa", "ECDSA Signierer", zw, eku=cs, schluessel=ec.generate_private_key(ec.SECP256R1()))
    p.zertifikat("blatt_ohne_eku", "Ohne Verwendung", zw)
    p.zertifikat("blatt_server", "Nur Server", zw, eku=[ExtendedKeyUsageOID.SERVER_AUTH])
    p.zertifikat("blatt_abgelaufen", "Abgelaufen", zw, eku=cs, von=t("2020-06-01T00:00:00Z"),
                 bis=t("2022-06-01T00:00:00Z"))
    p.zertifikat("blatt_kuenftig", "Kuenftig", zw, eku=cs, von=t("2035-01-01T00:00:00Z"),
                 bis=t("2039-01-01T00:00:00Z"))
    gesperrt = p.zertifikat("blatt_gesperrt", "Gesperrt", zw, eku=cs, seriennummer=0x8A5E)
    p.zertifikat("blatt_fremd", "Fremder Signierer", fremd_zw, eku=cs)
    p.zertifikat("blatt_ohne_org", "Ohne Organisation", zw, eku=cs)
    ts = [ExtendedKeyUsageOID.TIME_STAMPING]
    tsa = p.zertifikat("tsa", "Ostrel Zeitstempel", zw, eku=ts, eku_kritisch=True, von=CA_VON, bis=CA_BIS)
    tsa_ohne = p.zertifikat("tsa_ohne_eku", "Zeitstempel ohne Verwendung", zw, von=CA_VON, bis=CA_BIS)
    tsa_server = p.zertifikat("tsa_server", "Zeitstempel nur Server", zw, eku=[ExtendedKeyUsageOID.SERVER_AUTH],
                              von=CA_VON, bis=CA_BIS)
    tsa_fremd = p.zertifikat("tsa_fremd", "Fremde Zeitstempel", fremd_zw, eku=ts, eku_kritisch=True,
                             von=CA_VON, bis=CA_BIS)
    zw_ec = p.zertifikat("zwischen_ec", "Ostrel Test Zwischen EC", root, ca=True, von=CA_VON, bis=CA_BIS,
                         schluessel=ec.generate_private_key(ec.SECP384R1()))
    blatt_ec_ca = p.zertifikat("blatt_unter_ec", "Unter EC", zw_ec, eku=cs)
    # Weak material that a chain must not accept: a SHA-1 signature by the intermediate,
    # a 1024-bit signer key, and a time-stamp authority with a 1024-bit key.
    # A signer that may also stamp times, long expired, and an authority whose usage is
    # not marked critical: neither may vouch for a time.
    p.zertifikat("blatt_stempelt_selbst", "Stempelt selbst", zw,
                 eku=[ExtendedKeyUsageOID.CODE_SIGNING, ExtendedKeyUsageOID.TIME_STAMPING],
                 von=t("2020-06-01T00:00:00Z"), bis=t("2022-06-01T00:00:00Z"))
    p.zertifikat("tsa_unkritisch", "Zeitstempel unkritisch", zw, eku=ts, von=CA_VON, bis=CA_BIS)
    # A signer whose key the CA allowed only for encipherment, and one allowed to sign.
    p.zertifikat("blatt_nur_verschluesselung", "Nur Verschluesselung", zw, eku=cs, verwendung={"key_encipherment"})
    p.zertifikat("blatt_mit_signaturverwendung", "Mit Signaturverwendung", zw, eku=cs,
                 verwendung={"digital_signature"})
    p.zertifikat("tsa_nur_verschluesselung", "Zeitstempel nur Verschluesselung", zw, eku=ts, eku_kritisch=True,
                 von=CA_VON, bis=CA_BIS, verwendung={"key_encipherment"})
    p.zertifikat("blatt_sha1", "SHA-1 Signierer", zw, eku=cs, hashverfahren=hashes.SHA1)
    p.zertifikat("blatt_rsa1024", "Kurzer Schluessel", zw, eku=cs,
                 schluessel=rsa.generate_private_key(public_exponent=65537, key_size=1024))
    p.zertifikat("tsa_rsa1024", "Zeitstempel kurzer Schluessel", zw, eku=ts, eku_kritisch=True, von=CA_VON,
                 bis=CA_BIS, schluessel=rsa.generate_private_key(public_exponent=65537, key_size=1024))

    # Revocation lists of the intermediate, at fixed times; the tests pass their own time.
    diese, naechste = t("2026-05-01T00:00:00Z"), t("2026-07-01T00:00:00Z")
    p.sperrliste("crl_gut.crl", zw, diese, naechste, [gesperrt.zert.serial_number, 0x77])
    p.sperrliste("crl_leer.crl", zw, diese, naechste)
    p.sperrliste("crl_ohne_naechste.crl", zw, diese, None, [0x77])
    p.sperrliste("crl_abgelaufen.crl", zw, t("2026-01-01T00:00:00Z"), t("2026-02-01T00:00:00Z"))
    p.sperrliste("crl_fuehrende_null.crl", zw, diese, naechste, [b"\x00\x00" + gesperrt.zert.serial_number.to_bytes(2, "big")])
    p.sperrliste("crl_sha384.crl", zw, diese, naechste, [gesperrt.zert.serial_number], "sha384rsa")
    p.sperrliste("crl_sha512.crl", zw, diese, naechste, [gesperrt.zert.serial_number], "sha512rsa")
    p.sperrliste("crl_ec384.crl", zw_ec, diese, naechste, [blatt_ec_ca.zert.serial_number], "ecdsa384")
    p.sperrliste("crl_ec256.crl", zw_ec, diese, naechste, [], "ecdsa256")
    p.sperrliste("crl_ec512.crl", zw_ec, diese, naechste, [], "ecdsa512")
    p.sperrliste("crl_fremder_schluessel.crl", zw, diese, naechste, [], schluessel=fremd_zw.schluessel)
    # The same name with its common name as UTF8String instead of PrintableString: one
    # byte of encoding differs, the text does not.
    subjekt = zw.zert.subject.public_bytes()
    umkodiert = subjekt.replace(b"\x13\x14Ostrel Test Zwischen", b"\x0c\x14Ostrel Test Zwischen")
    if umkodiert == subjekt:
        umkodiert = subjekt.replace(b"\x0c\x14Ostrel Test Zwischen", b"\x13\x14Ostrel Test Zwischen")
    assert umkodiert != subjekt
    p.sperrliste("crl_andere_kodierung.crl", zw, diese, naechste, [], aussteller_name=umkodiert)
    p.sperrliste("crl_md5.crl", zw, diese, naechste, [], "sha256rsa")  # algorithm patched below
    with open(os.path.join(ordner, "crl_md5.crl"), "rb") as f:
        roh = f.read()
    p.schreibe("crl_unbekannter_algorithmus.crl",
               roh.replace(der.oid(OID["sha256rsa"]), der.oid("1.2.840.113549.1.1.4")))
    os.remove(os.path.join(ordner, "crl_md5.crl"))
    p.schreibe("crl_nachgestellt.crl", p.sperrliste(None, zw, diese, naechste) + b"\x00")
    p.sperrliste("crl_kuenftig_9min.crl", zw, t("2026-06-01T12:09:00Z"), naechste)
    p.sperrliste("crl_kuenftig_11min.crl", zw, t("2026-06-01T12:11:00Z"), naechste)
    for name in ("crl_gut.crl", "crl_ohne_naechste.crl", "crl_sha384.crl", "crl_ec384.crl"):
        with open(os.path.join(ordner, name), "rb") as f:
            liste = x509.load_der_x509_crl(f.read())
        assert liste.is_signature_valid((zw_ec if name.startswith("crl_ec") else zw).zert.public_key()), name

    # Time-stamp tokens over fixed data.
    daten = b"Ostrel-Zeitstempel-Testdaten"
    p.schreibe("zs_daten.bin", daten)
    varianten = {
        "gut": dict(bruch="5"),
        "sha384_digest": dict(hash_signatur="sha384"),
        "sha512_signatur": dict(signaturalgorithmus="sha512rsa"),
        "rsa_signatur": dict(signaturalgorithmus="rsa"),
        "ski": dict(sid="ski"),
        "zwei_signierer": dict(signierer=2),
        "ohne_attribute": dict(attribute=False),
        "ohne_eku": dict(),
        "server_eku": dict(),
        "unkritische_eku": dict(),
        "weitere_eku": dict(),
        "andere_daten": dict(abdruck=hashlib.sha256(b"andere Daten").digest()),
        "sha512_abdruck": dict(hash_abdruck="sha512"),
        "falsche_signatur": dict(signatur_kippen=True),
        "falscher_hash": dict(attribut_hash=bytes(32)),
        "falsche_inhaltsart": dict(attribut_inhaltsart=OID["data"]),
        "kein_signeddata": dict(content_art=OID["data"]),
        "keine_tstinfo": dict(econtent_art=OID["data"]),
        "ohne_zertifikate": dict(zertifikate=[]),
        "zu_viele_zertifikate": dict(zertifikate=[tsa] + [zw] * 20),
        "zwanzig_zertifikate": dict(zertifikate=[tsa] + [zw] * 19),
        "ecdsa_signatur": dict(signaturalgorithmus="ecdsa256"),
        "unbekannter_hash": dict(hash_signatur="md5"),
        "ber": dict(),
    }
    for name, args in varianten.items():
        stelle = {"ohne_eku": tsa_ohne, "server_eku": tsa_server, "unkritische_eku": p.stellen["tsa_unkritisch"],
                  "weitere_eku": p.stellen["blatt_stempelt_selbst"]}.get(name, tsa)
        if name == "ecdsa_signatur":
            token = zeitstempel(stelle, daten, **args)  # RSA-signed, the identifier says ECDSA
        elif name == "ber":
            token = zeitstempel(stelle, daten, ber=True)
        else:
            token = zeitstempel(stelle, daten, **args)
        p.schreibe(f"zs_{name}.tsr", token)
    p.schreibe("zs_65536.tsr", zeitstempel_genau(tsa, daten, 65536))
    p.schreibe("zs_65537.tsr", zeitstempel_genau(tsa, daten, 65537))
    # The reference implementation accepts our token.
    kette = os.path.join(ordner, "zs_kette.pem")
    with open(kette, "wb") as f:
        f.write(zw.zert.public_bytes(serialization.Encoding.PEM))
    pruefe_mit_openssl_ts(ordner, "zs_gut.tsr", "zs_daten.bin")
    pruefe_mit_openssl_ts(ordner, "zs_ber.tsr", "zs_daten.bin")
    openssl_ts_token(ordner, tsa, daten)

    baue_pakete(p, ordner)
    with open(os.path.join(ordner, "pruefzeit.txt"), "w") as f:
        f.write(PRUEFZEIT)


# The openssl calls run in the output folder with relative names: some of its options
# take lists and split a path at its blanks.
def pruefe_mit_openssl_ts(ordner, token, daten):
    r = subprocess.run(["openssl", "ts", "-verify", "-token_in", "-in", token, "-data", daten, "-CAfile", "root.pem",
                        "-untrusted", "zs_kette.pem"], cwd=ordner, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"openssl ts -verify lehnt {token} ab: {r.stdout}{r.stderr}")


def openssl_ts_token(ordner, tsa, daten):
    """A token made by `openssl ts -reply` (time now), for the agreement test."""
    with open(os.path.join(ordner, "tsa.cnf"), "w") as f:
        f.write("""[tsa]
default_tsa = tsa_config
[tsa_config]
serial = tsa_serial
signer_cert = tsa.pem
signer_key = schluessel/tsa.pem
signer_digest = sha256
default_policy = 1.3.6.1.4.1.99999.2
digests = sha256, sha384, sha512
accuracy = secs:1
clock_precision_digits = 3
ess_cert_id_alg = sha256
""")
    with open(os.path.join(ordner, "tsa_serial"), "w") as f:
        f.write("01\n")
    subprocess.run(["openssl", "ts", "-query", "-data", "zs_daten.bin", "-sha384", "-cert", "-out", "zs_anfrage.tsq"],
                   cwd=ordner, check=True, capture_output=True)
    subprocess.run(["openssl", "ts", "-reply", "-config", "tsa.cnf", "-queryfile", "zs_anfrage.tsq", "-token_out",
                    "-out", "zs_openssl.tsr"], cwd=ordner, check=True, capture_output=True)


def baue_pakete(p, ordner):
    s = p.stellen
    zw, blatt = s["zwischen"], s["blatt"]
    k = [zw]
    aus = os.path.join(ordner, "pakete")
    os.makedirs(aus, exist_ok=True)

    def P(name):
        return os.path.join(aus, name + ".zip")

    dateien = [("a.txt", b"Hallo Ostrel\n"), ("ordner/b.bin", bytes(range(256)) * 40),
               ("a b/\u00e4.txt", "Grüße\n".encode())]
    def zs(stelle, **kw):
        """A token that carries the authority's chain, as real authorities send it."""
        return lambda w: zeitstempel(stelle, w, zertifikate=[stelle, zw], **kw)

    paket(P("gueltig"), dateien, blatt, k)
    paket(P("gueltig_zeitstempel"), dateien, blatt, k, token=zs(s["tsa"], bruch="5"))
    paket(P("gueltig_gespeichert"), dateien, blatt, k, gespeichert=True)
    paket(P("gueltig_verzeichnisse"), dateien, blatt, k, zusatz=[("ordner/", b""), ("leer/", b"")])
    paket(P("nur_reserviert"), [], blatt, k)
    paket(P("inhalt_andere_schreibung"), [("Inhalt.json", b"{}")], blatt, k)
    paket(P("abgelaufen"), dateien, s["blatt_abgelaufen"], k)
    paket(P("abgelaufen_zeitstempel"), dateien, s["blatt_abgelaufen"], k,
          token=zs(s["tsa"], zeitpunkt=t("2021-06-01T08:30:00Z")))
    paket(P("kuenftig"), dateien, s["blatt_kuenftig"], k)
    paket(P("gesperrt"), dateien, s["blatt_gesperrt"], k)
    paket(P("ecdsa"), dateien, s["blatt_ecdsa"], k)
    paket(P("ohne_eku"), dateien, s["blatt_ohne_eku"], k)
    paket(P("nur_server"), dateien, s["blatt_server"], k)
    paket(P("fremde_wurzel"), dateien, s["blatt_fremd"], [s["fremd_zwischen"]])
    paket(P("ohne_zwischen"), dateien, blatt, [])
    paket(P("ohne_organisation"), dateien, s["blatt_ohne_org"], k)
    paket(P("zs_ohne_eku"), dateien, blatt, k, token=zs(s["tsa_ohne_eku"]))
    paket(P("zs_ohne_kette"), dateien, blatt, k, token=lambda w: zeitstempel(s["tsa"], w))
    paket(P("zs_fremd"), dateien, blatt, k,
          token=lambda w: zeitstempel(s["tsa_fremd"], w, zertifikate=[s["tsa_fremd"], s["fremd_zwischen"]]))
    paket(P("zs_andere_daten"), dateien, blatt, k, token=lambda w: zeitstempel(s["tsa"], w + b"x", zertifikate=[s["tsa"], zw]))
    paket(P("zs_mit_kette"), dateien, blatt, k, token=lambda w: zeitstempel(s["tsa"], w, zertifikate=[s["tsa"], zw]))
    paket(P("zs_vom_signierer"), dateien, s["blatt_stempelt_selbst"], k,
          token=zs(s["blatt_stempelt_selbst"], zeitpunkt=t("2021-06-01T08:30:00Z")))
    paket(P("ku_nur_verschluesselung"), dateien, s["blatt_nur_verschluesselung"], k)
    paket(P("ku_mit_signatur"), dateien, s["blatt_mit_signaturverwendung"], k)
    paket(P("zs_ku_nur_verschluesselung"), dateien, blatt, k, token=zs(s["tsa_nur_verschluesselung"]))
    paket(P("schwach_sha1"), dateien, s["blatt_sha1"], k)
    paket(P("schwach_rsa1024"), dateien, s["blatt_rsa1024"], k)
    paket(P("zs_schwach_rsa1024"), dateien, blatt, k, token=zs(s["tsa_rsa1024"]))
    # The time stamp is not covered by the package signature: anyone may replace it in a
    # genuine package, here by a token whose eContent nests piecewise OCTET STRINGs
    # about 20,000 levels deep within the 64 KiB limit.
    tief = der.oktette(b"")
    while len(tief) < 65536 - 64:
        tief = der.tlv(0x24, tief)
    tief_token = der.seq(der.oid(OID["signedData"]), der.kontext(0, der.seq(
        der.ganzzahl(3), der.menge(), der.seq(der.oid(OID["tstInfo"]), der.kontext(0, tief)))))
    assert len(tief_token) <= 65536, len(tief_token)
    paket(P("zs_tief_verschachtelt"), dateien, blatt, k, token=lambda w: tief_token)
    paket(P("unsigniert"), dateien, ohne_signatur=True)
    schreibe_zip(P("unsigniert_leer"), [("a.txt", b"x")])
    paket(P("ohne_inhalt"), dateien, blatt, k, ohne_inhalt=True)
    # The signature is made over the original table; the archive carries another one.
    orig = inhaltsverzeichnis(dateien)
    sig, _ = signaturdatei(blatt, k, orig)
    schreibe_zip(P("falsche_signatur"), [("inhalt.json", orig.replace(b'"format": 1', b'"format":  1')),
                                         ("signatur.json", sig)] + dateien)
    paket(P("veraendert"), dateien, blatt, k,
          archiv=[dateien[0], ("ordner/b.bin", b"\x01" + dateien[1][1][1:]), dateien[2]])
    paket(P("extra"), dateien, blatt, k, zusatz=[("zusatz.txt", b"nicht gelistet")])
    paket(P("fehlend"), dateien, blatt, k, archiv=dateien[:1] + dateien[2:])
    doppelt = json.loads(inhaltsverzeichnis(dateien))
    doppelt["eintraege"].append(doppelt["eintraege"][0])
    paket(P("verzeichnis_doppelt"), dateien, blatt, k, inhalt=json.dumps(doppelt).encode())
    paket(P("gross_klein"), [("a.txt", b"x")], blatt, k, archiv=[("A.txt", b"x")])
    paket(P("doppelt"), [("a.txt", b"1")], blatt, k, archiv=[("a.txt", b"1"), ("a.txt", b"1")])
    paket(P("doppelt_fall"), [("a.txt", b"1"), ("A.txt", b"1")], blatt, k)
    paket(P("inhalt_kein_json"), dateien, blatt, k, inhalt=b'{"format": 1, "eintraege": [')
    paket(P("inhalt_format_text"), dateien, blatt, k, inhalt=b'{"format": "1", "eintraege": []}')
    # A valid table of exactly 1 MiB (white space after the value is not read) and one byte more.
    roh = inhaltsverzeichnis(dateien)
    paket(P("inhalt_1mib"), dateien, blatt, k, inhalt=roh + b" " * (1048576 - len(roh)))
    paket(P("inhalt_1mib_plus1"), dateien, blatt, k, inhalt=roh + b" " * (1048577 - len(roh)))
    # Every path rule, each in a package that is otherwise correct.
    verstoesse = {
        "pfad_punkt": "a/./b", "pfad_punktpunkt": "a/../b", "pfad_leeres_segment": "a//b",
        "pfad_absolut": "/a", "pfad_rueckstrich": "a\\b", "pfad_doppelpunkt": "c:x",
        "pfad_schraegstrich_am_ende": "a/", "pfad_steuerzeichen": "a\x01b", "pfad_del": "a\x7fb",
        "pfad_c1": "a\u0085b", "pfad_zu_lang": "x" * 261, "pfad_ganz_punktpunkt": "..",
    }
    for name, pfad in verstoesse.items():
        paket(P(name), [(pfad, b"Inhalt")], blatt, k)
    paket(P("pfad_260"), [("y" * 260, b"Inhalt")], blatt, k)
    # Damaged entries: a content file whose bytes no longer match its CRC, and a damaged table.
    paket(P("beschaedigt"), dateien, blatt, k, gespeichert=True)
    kippe_byte_in_eintrag(P("beschaedigt"), "ordner/b.bin")
    paket(P("beschaedigt_inhalt"), dateien, blatt, k, gespeichert=True)
    kippe_byte_in_eintrag(P("beschaedigt_inhalt"), "inhalt.json")
    with open(P("kein_zip"), "wb") as f:
        f.write(b"Das ist kein ZIP-Archiv, nur Text.\n" * 10)
    # The file-count limit: exactly 2000 and one more.
    viele = [(f"d/{i:04}.txt", b"") for i in range(2001)]
    paket(P("dateien_2000"), viele[:2000], blatt, k, gespeichert=True)
    paket(P("dateien_2001"), viele[:2000], blatt, k, gespeichert=True, archiv=viele)
    # The size limit: 256 MiB exactly and one byte more, as deflated zeros.
    halb = 128 << 20
    null_paket(P("bytes_256mib"), [halb, halb], blatt, k)
    null_paket(P("bytes_256mib_plus1"), [halb, halb, 1], blatt, k)
    # Chain material for the agreement test with `openssl verify`.
    with open(os.path.join(ordner, "kette_zwischen.pem"), "wb") as f:
        f.write(zw.zert.public_bytes(serialization.Encoding.PEM))


# ----- test-time revocation service -------------------------------------------------


def baue_sperrdienst(pki_ordner, port, aus):
    p = Pki(pki_ordner)
    zw, root = p.lade("zwischen"), p.lade("root")
    os.makedirs(aus, exist_ok=True)
    p.ordner = aus
    os.makedirs(os.path.join(aus, "schluessel"), exist_ok=True)
    basis = f"http://127.0.0.1:{port}"
    cs = [ExtendedKeyUsageOID.CODE_SIGNING]
    schluessel = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    jetzt = datetime.datetime.now(UTC).replace(microsecond=0)

    def z(name, adressen, serie=None):
        return p.zertifikat(name, name, zw, eku=cs, schluessel=schluessel, adressen=adressen, seriennummer=serie)

    gesperrt = z("cdp_gesperrt", [f"{basis}/crl/gut.crl"], serie=0x5E55)
    z("cdp_gut", [f"{basis}/crl/gut.crl"])
    z("cdp_grossschreibung", [f"HTTP://127.0.0.1:{port}/crl/gut.crl"])
    z("cdp_ldap_datei", ["ldap://127.0.0.1/cn=crl", "file:///tmp/gut.crl"])
    z("cdp_ausweich", [f"{basis}/status/404", f"{basis}/langsam", f"{basis}/gross", f"{basis}/crl/gut.crl"])
    z("cdp_abgelaufen", [f"{basis}/crl/abgelaufen.crl"])
    z("cdp_ohne_naechste", [f"{basis}/crl/ohne_naechste.crl"])
    z("cdp_drei_tage", [f"{basis}/crl/drei_tage.crl"])
    z("cdp_umleitung", [f"{basis}/umleitung/crl/gut.crl"])
    z("cdp_umleitung_ftp", [f"{basis}/umleitung_ftp"])
    z("cdp_nur_kaputt", [f"{basis}/status/500", f"{basis}/crl/muell.crl"])
    for i in range(65):
        z(f"cdp_{i:02}", [f"{basis}/crl/gut.crl?n={i}"])
    p.sperrliste("gut.crl", zw, jetzt - datetime.timedelta(hours=1), jetzt + datetime.timedelta(days=2),
                 [gesperrt.zert.serial_number])
    p.sperrliste("drei_tage.crl", zw, jetzt - datetime.timedelta(hours=1), jetzt + datetime.timedelta(days=3))
    p.sperrliste("ohne_naechste.crl", zw, jetzt - datetime.timedelta(hours=1), None)
    p.sperrliste("abgelaufen.crl", zw, jetzt - datetime.timedelta(days=3), jetzt - datetime.timedelta(days=1))
    p.schreibe("muell.crl", b"\x30\x03\x02\x01\x01")
    # The root's own list, for chains checked level by level (benchmarks).
    p.sperrliste("root.crl", root, jetzt - datetime.timedelta(hours=1), jetzt + datetime.timedelta(days=2))
    # The leaf key is the same for all of them; it is not needed after signing.
    for n in list(p.stellen):
        pfad = os.path.join(aus, "schluessel", n + ".pem")
        if os.path.exists(pfad):
            os.remove(pfad)


# ----- packages of a folder and sample packages ----------------------------------------


def token_fuer(p, zeit):
    if not zeit:
        return None
    zp = t(zeit)
    return lambda w: zeitstempel(p.lade("tsa"), w, zeitpunkt=zp, zertifikate=[p.stellen["tsa"], p.stellen["zwischen"]])


def signiere_ordner(args):
    p = Pki(args.pki)
    signierer, zw = p.lade(args.signierer), p.lade("zwischen")
    dateien = []
    for wurzel, _, namen in os.walk(args.ordner):
        for n in sorted(namen):
            voll = os.path.join(wurzel, n)
            with open(voll, "rb") as f:
                dateien.append((os.path.relpath(voll, args.ordner).replace(os.sep, "/"), f.read()))
    paket(args.aus, sorted(dateien), signierer, [zw], token=token_fuer(p, args.zeitstempel),
          gespeichert=args.gespeichert)


def beispiel(args):
    p = Pki(args.pki)
    signierer, zw = p.lade("blatt"), p.lade("zwischen")
    zufall = random.Random(42)
    # Compressible like program files: a 4 MiB mix of words from a small vocabulary with
    # random bytes, sliced at random places (slices of one mix compress like the mix).
    woerter = [bytes(zufall.getrandbits(8) for _ in range(zufall.randint(2, 9))) for _ in range(512)]
    mischung = b"".join(woerter[zufall.getrandbits(9)] for _ in range(800_000))
    eintraege, rest = [], args.bytes
    for i in range(args.dateien):
        g = rest // (args.dateien - i)
        rest -= g
        teile = []
        while g > 0:
            n = min(g, len(mischung) // 2)
            a = zufall.randrange(0, len(mischung) - n)
            teile.append(mischung[a:a + n])
            g -= n
        eintraege.append((f"dateien/{i // 50:02}/{i:05}.bin", b"".join(teile)))
    inhalt = inhaltsverzeichnis(eintraege)
    sig, _ = signaturdatei(signierer, [zw], inhalt, token_fuer(p, args.zeitstempel))
    art = zipfile.ZIP_STORED if args.gespeichert else zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(args.aus, "w", compression=art, compresslevel=6) as z:
        z.writestr("inhalt.json", inhalt)
        z.writestr("signatur.json", sig)
        for name, daten in eintraege:
            z.writestr(zipfile.ZipInfo(name, date_time=(2025, 1, 1, 0, 0, 0)), daten, compress_type=art)


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    u = a.add_subparsers(dest="befehl", required=True)
    b = u.add_parser("pki")
    b.add_argument("--aus", required=True)
    b.add_argument("--stempel")
    b = u.add_parser("sperrdienst")
    b.add_argument("--pki", required=True)
    b.add_argument("--port", type=int, required=True)
    b.add_argument("--aus", required=True)
    b = u.add_parser("signiere")
    b.add_argument("--pki", required=True)
    b.add_argument("--ordner", required=True)
    b.add_argument("--aus", required=True)
    b.add_argument("--signierer", default="blatt")
    b.add_argument("--zeitstempel")
    b.add_argument("--gespeichert", action="store_true")
    b = u.add_parser("beispiel")
    b.add_argument("--pki", required=True)
    b.add_argument("--aus", required=True)
    b.add_argument("--dateien", type=int, required=True)
    b.add_argument("--bytes", type=int, required=True)
    b.add_argument("--zeitstempel")
    b.add_argument("--gespeichert", action="store_true")
    args = a.parse_args()
    if args.befehl == "pki":
        baue_pki(args.aus)
        if args.stempel:
            open(args.stempel, "w").close()
    elif args.befehl == "sperrdienst":
        baue_sperrdienst(args.pki, args.port, args.aus)
    elif args.befehl == "signiere":
        signiere_ordner(args)
    else:
        beispiel(args)


if __name__ == "__main__":
    main()
