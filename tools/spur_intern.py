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
