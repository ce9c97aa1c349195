"""Shared by the AV1 and HEVC fixture generators: ffmpeg's trace_headers bitstream filter
as the header oracle. Writes one line per traced field: section, field, bit position,
bit width (0 for derived values) and value, tab-separated."""
import re
import subprocess

ZEILE = re.compile(r'^\[trace_headers @ [0-9a-fx]+\] (\d+)\s+(\S+)\s+([01]*)\s*= (-?\d+)$')
ABSCHNITT = re.compile(r'^\[trace_headers @ [0-9a-fx]+\] ([A-Z][A-Za-z ]+)$')


def spur(datei, ziel, format_=None):
    befehl = ['ffmpeg', '-hide_banner', '-loglevel', 'trace']
    if format_:
        befehl += ['-f', format_]
    befehl += ['-i', datei, '-c', 'copy', '-bsf:v', 'trace_headers', '-f', 'null', '-']
    aus = subprocess.run(befehl, capture_output=True, text=True, check=True).stderr
    abschnitt = '-'
    zeilen = []
    paket = False
    for zeile in aus.splitlines():
        if 'Packet:' in zeile:
            paket = True
            continue
        if not paket:
            continue  # the extradata repeats what the packet holds
        m = ABSCHNITT.match(zeile)
        if m:
            abschnitt = m.group(1).replace(' ', '_')
            continue
        m = ZEILE.match(zeile)
        if m and abschnitt != 'User_Data_Unregistered':  # the encoder's option text, byte by byte
            zeilen.append('\t'.join([abschnitt, m.group(2), m.group(1), str(len(m.group(3))), m.group(4)]))
    with open(ziel, 'w') as f:
        f.write('\n'.join(zeilen) + '\n')


def kasten(daten, typ):
    """The content of the first box of the type anywhere in an ISO media file (a plain
    scan for its type, enough for the encoders' files the generators take apart)."""
    i = daten.find(typ.encode())
    groesse = int.from_bytes(daten[i - 4:i], 'big')
    return daten[i + 4:i - 4 + groesse]


def aus_heic(heic, ziel):
    """Annex B of an HEIC file's single image: the hvcC arrays, then the item's units."""
    daten = open(heic, 'rb').read()
    hvcc = kasten(daten, 'hvcC')
    einheiten, pos = [], 23
    for _ in range(hvcc[22]):
        anzahl = int.from_bytes(hvcc[pos + 1:pos + 3], 'big')
        pos += 3
        for _ in range(anzahl):
            n = int.from_bytes(hvcc[pos:pos + 2], 'big')
            einheiten.append(hvcc[pos + 2:pos + 2 + n])
            pos += 2 + n
    mdat, pos = kasten(daten, 'mdat'), 0
    while pos + 4 <= len(mdat):
        n = int.from_bytes(mdat[pos:pos + 4], 'big')
        einheiten.append(mdat[pos + 4:pos + 4 + n])
        pos += 4 + n
    with open(ziel, 'wb') as f:
        f.write(b''.join(b'\0\0\0\1' + e for e in einheiten))


def aus_avif(avif, ziel):
    """An OBU stream of an AVIF file's single image: a temporal delimiter, av1C's
    configuration OBUs (the sequence header), then the item's OBUs."""
    daten = open(avif, 'rb').read()
    with open(ziel, 'wb') as f:
        f.write(b'\x12\x00' + kasten(daten, 'av1C')[4:] + kasten(daten, 'mdat'))
