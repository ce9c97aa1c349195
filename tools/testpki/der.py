"""A small DER encoder for the structures that the certificate library does not build:
revocation lists without nextUpdate or with odd encodings, and RFC 3161 time-stamp
tokens with every variant the checks must see. Signatures are made by the real keys."""

import datetime


def laenge(n):
    if n < 0x80:
        return bytes([n])
    b = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(b)]) + b


def tlv(tag, inhalt):
    return bytes([tag]) + laenge(len(inhalt)) + inhalt


def tlv_unbestimmt(tag, inhalt):
    """BER indefinite length: tag, 0x80, content, end-of-contents."""
    return bytes([tag, 0x80]) + inhalt + b"\x00\x00"


def seq(*teile):
    return tlv(0x30, b"".join(teile))


def menge(*teile):
    """SET OF in DER order (sorted by encoding)."""
    return tlv(0x31, b"".join(sorted(teile)))


def menge_ungeordnet(*teile):
    return tlv(0x31, b"".join(teile))


def oid(punktiert):
    z = [int(x) for x in punktiert.split(".")]
    aus = bytearray([40 * z[0] + z[1]])
    for w in z[2:]:
        stuecke = [w & 0x7F]
        w >>= 7
        while w:
            stuecke.append(0x80 | (w & 0x7F))
            w >>= 7
        aus += bytes(reversed(stuecke))
    return tlv(0x06, bytes(aus))


def ganzzahl(n):
    if n == 0:
        return tlv(0x02, b"\x00")
    b = n.to_bytes((n.bit_length() + 8) // 8, "big", signed=True)
    return tlv(0x02, b)


def ganzzahl_roh(b):
    return tlv(0x02, b)


def oktette(b):
    return tlv(0x04, b)


def bits(b):
    return tlv(0x03, b"\x00" + b)


def null():
    return b"\x05\x00"


def kontext(n, inhalt, zusammengesetzt=True):
    return tlv((0xA0 if zusammengesetzt else 0x80) | n, inhalt)


def utc_zeit(t):
    return tlv(0x17, t.astimezone(datetime.timezone.utc).strftime("%y%m%d%H%M%SZ").encode())


def allg_zeit(t, bruch=""):
    s = t.astimezone(datetime.timezone.utc).strftime("%Y%m%d%H%M%S") + (("." + bruch) if bruch else "") + "Z"
    return tlv(0x18, s.encode())


def zeit(t):
    """RFC 5280: UTCTime up to 2049, GeneralizedTime from 2050."""
    return utc_zeit(t) if t.year < 2050 else allg_zeit(t)


def algorithmus(punktiert, parameter=True):
    return seq(oid(punktiert), null()) if parameter else seq(oid(punktiert))


OID = {
    "sha256": "2.16.840.1.101.3.4.2.1",
    "sha384": "2.16.840.1.101.3.4.2.2",
    "sha512": "2.16.840.1.101.3.4.2.3",
    "md5": "1.2.840.113549.2.5",
    "rsa": "1.2.840.113549.1.1.1",
    "sha256rsa": "1.2.840.113549.1.1.11",
    "sha384rsa": "1.2.840.113549.1.1.12",
    "sha512rsa": "1.2.840.113549.1.1.13",
    "ecdsa256": "1.2.840.10045.4.3.2",
    "ecdsa384": "1.2.840.10045.4.3.3",
    "ecdsa512": "1.2.840.10045.4.3.4",
    "data": "1.2.840.113549.1.7.1",
    "signedData": "1.2.840.113549.1.7.2",
    "tstInfo": "1.2.840.113549.1.9.16.1.4",
    "contentType": "1.2.840.113549.1.9.3",
    "messageDigest": "1.2.840.113549.1.9.4",
    "signingTime": "1.2.840.113549.1.9.5",
    "signingCertificateV2": "1.2.840.113549.1.9.16.2.47",
}
