#!/usr/bin/env python3
"""Writes the entropy decoder's tables from av1.json of the shared standards folder:
imaging/av1/av1_tabellen_intern.h (geometry, transform and context tables, the
declarations of the default CDFs), imaging/av1/av1_cdf_tabellen.cpp (the default CDFs)
and tests/imaging/av1/av1_vergleich_intern.h (the tables the tests compare rules with).
Every table is checked against the JSON's own count and sum first.
Run: python3 tools/av1tabellen/entropie.py [av1.json]"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from standardquelle import finde_quelle, wurzel  # noqa: E402

quelle = sys.argv[1] if len(sys.argv) > 1 else finde_quelle('av1.json')
with open(quelle, encoding='utf-8') as f:
    av1 = json.load(f)
t = av1['tables']


def flach(w):
    if isinstance(w, list):
        return [x for e in w for x in flach(e)]
    return [w]


def geprueft(name):
    werte = flach(t[name]['values'])
    pruef = t[name].get('check', {})
    if 'count' in pruef and len(werte) != pruef['count']:
        sys.exit(f'{name}: {len(werte)} Werte, erwartet {pruef["count"]}')
    if 'sum' in pruef and sum(werte) != pruef['sum']:
        sys.exit(f'{name}: Summe {sum(werte)}, erwartet {pruef["sum"]}')
    return werte


def kamel(name):
    return ''.join(x[:1].upper() + x[1:].lower() for x in name.split('_'))


def zeilen(werte, breite=16):
    return ',\n'.join('    ' + ', '.join(map(str, werte[i:i + breite])) for i in range(0, len(werte), breite))


# Block-level CDFs: copied value for value (N cumulative values, then the counter).
BLOCK = ['Default_Partition_W8_Cdf', 'Default_Partition_W16_Cdf', 'Default_Partition_W32_Cdf',
         'Default_Partition_W64_Cdf', 'Default_Partition_W128_Cdf', 'Default_Intra_Frame_Y_Mode_Cdf',
         'Default_Uv_Mode_Cfl_Not_Allowed_Cdf', 'Default_Uv_Mode_Cfl_Allowed_Cdf', 'Default_Angle_Delta_Cdf',
         'Default_Intra_Tx_Type_Set1_Cdf', 'Default_Intra_Tx_Type_Set2_Cdf', 'Default_Tx_8x8_Cdf',
         'Default_Tx_16x16_Cdf', 'Default_Tx_32x32_Cdf', 'Default_Tx_64x64_Cdf', 'Default_Skip_Cdf',
         'Default_Filter_Intra_Cdfs', 'Default_Filter_Intra_Mode_Cdf', 'Default_Cfl_Sign_Cdf',
         'Default_Cfl_Alpha_Cdf', 'Default_Use_Wiener_Cdf', 'Default_Use_Sgrproj_Cdf',
         'Default_Restoration_Type_Cdf', 'Default_Txfm_Split_Cdf', 'Default_Segment_Id_Cdf',
         'Default_Segment_Id_Predicted_Cdf', 'Default_Delta_Q_Cdf', 'Default_Delta_Lf_Cdf', 'Default_Intrabc_Cdf']
# Coefficient CDFs: [quantizer set]... without the final 32768 and the counter.
KOEFF = ['Default_Txb_Skip_Cdf', 'Default_Eob_Extra_Cdf', 'Default_Eob_Pt_16_Cdf', 'Default_Eob_Pt_32_Cdf',
         'Default_Eob_Pt_64_Cdf', 'Default_Eob_Pt_128_Cdf', 'Default_Eob_Pt_256_Cdf', 'Default_Eob_Pt_512_Cdf',
         'Default_Eob_Pt_1024_Cdf', 'Default_Coeff_Base_Eob_Cdf', 'Default_Coeff_Base_Cdf', 'Default_Dc_Sign_Cdf',
         'Default_Coeff_Br_Cdf']

kopf = []
quelle_cpp = []
for name in BLOCK:
    werte = geprueft(name)
    form = t[name]['shape']
    n = form[-1]
    for i in range(0, len(werte), n):
        eintrag = werte[i:i + n]
        if eintrag[-2] != 32768 or eintrag[-1] != 0:
            sys.exit(f'{name}: Eintrag {i // n} endet nicht auf 32768, 0')
    bez = 'Av1' + kamel(name)
    kopf.append(f'// {name} {form}: {n - 1} symbols and the counter per CDF.')
    kopf.append(f'inline constexpr int {bez}Laenge = {n};')
    kopf.append(f'extern const std::uint16_t {bez}[{len(werte)}];')
    quelle_cpp.append(f'const std::uint16_t {bez}[{len(werte)}] = {{\n{zeilen(werte)}}};')
for name in KOEFF:
    werte = geprueft(name)
    form = t[name]['shape']
    n = form[-1]
    knapp = []
    for i in range(0, len(werte), n):
        eintrag = werte[i:i + n]
        if eintrag[-2] != 32768 or eintrag[-1] != 0:
            sys.exit(f'{name}: Eintrag {i // n} endet nicht auf 32768, 0')
        knapp += eintrag[:-2]
    bez = 'Av1' + kamel(name)
    kopf.append(f'// {name} {form}, each CDF without its final 32768 and counter ({n - 2} values).')
    kopf.append(f'inline constexpr int {bez}Symbole = {n - 1};')
    kopf.append(f'inline constexpr int {bez}JeSatz = {len(knapp) // form[0]};')
    kopf.append(f'extern const std::uint16_t {bez}[{len(knapp)}];')
    quelle_cpp.append(f'const std::uint16_t {bez}[{len(knapp)}] = {{\n{zeilen(knapp)}}};')

KLEIN = ['Num_4x4_Blocks_Wide', 'Num_4x4_Blocks_High', 'Mi_Width_Log2', 'Mi_Height_Log2', 'Subsampled_Size',
         'Max_Tx_Size_Rect', 'Max_Tx_Depth', 'Split_Tx_Size', 'Intra_Mode_Context', 'Tx_Width', 'Tx_Height',
         'Tx_Width_Log2', 'Tx_Height_Log2', 'Tx_Size_Sqr', 'Tx_Size_Sqr_Up', 'Adjusted_Tx_Size', 'Mode_To_Txfm',
         'Tx_Type_In_Set_Intra', 'Tx_Type_Intra_Inv_Set1', 'Tx_Type_Intra_Inv_Set2', 'Filter_Intra_Mode_To_Intra_Dir',
         'Sig_Ref_Diff_Offset', 'Mag_Ref_Offset_With_Tx_Class', 'Coeff_Base_Ctx_Offset', 'Coeff_Base_Pos_Ctx_Offset',
         'Wiener_Taps_Min', 'Wiener_Taps_Max', 'Wiener_Taps_K', 'Wiener_Taps_Mid', 'Sgrproj_Xqd_Min',
         'Sgrproj_Xqd_Max', 'Sgrproj_Xqd_Mid', 'Sgr_Params']


def mehrdim(name, typ='std::int32_t'):
    werte = geprueft(name)
    form = t[name]['shape']
    klammern = ''.join(f'[{d}]' for d in form)

    def schreibe(w):
        if isinstance(w, list):
            return '{' + ', '.join(schreibe(e) for e in w) + '}'
        return str(w)
    return f'inline constexpr {typ} Av1{kamel(name)}{klammern} = {schreibe(t[name]["values"])};'


klein = [f'// {n}\n' + mehrdim(n) for n in KLEIN]

herkunft = '// Generated by tools/av1tabellen/entropie.py from av1.json (shared standards folder).\n' \
           '// Do not edit; regenerate with: python3 tools/av1tabellen/entropie.py\n'
h = f'''#pragma once
{herkunft}
#include <cstdint>

namespace ostrel::imaging {{

{chr(10).join(klein)}

{chr(10).join(kopf)}

}}  // namespace ostrel::imaging
'''
cpp = f'''{herkunft}
#include "imaging/av1/av1_tabellen_intern.h"

namespace ostrel::imaging {{

{chr(10).join(quelle_cpp)}

}}  // namespace ostrel::imaging
'''
scans = sorted(n for n in t if re.match(r'(Default|Mrow|Mcol)_Scan_\d+x\d+$', n))
vergleich = [mehrdim('Partition_Subsize')]
for n in scans:
    vergleich.append(mehrdim(n))
liste = ',\n'.join(f'    {{"{n}", Av1{kamel(n)}, {len(t[n]["values"])}}}' for n in scans)
v = f'''#pragma once
{herkunft}
#include <cstdint>

namespace ostrel::imaging {{

{chr(10).join(vergleich)}

struct Av1ScanTabelle {{
  const char* Name;
  const std::int32_t* Werte;
  int Anzahl;
}};
inline constexpr Av1ScanTabelle Av1ScanTabellen[] = {{
{liste}}};

}}  // namespace ostrel::imaging
'''
for pfad, text in ((('imaging', 'av1', 'av1_tabellen_intern.h'), h), (('imaging', 'av1', 'av1_cdf_tabellen.cpp'), cpp),
                   (('tests', 'imaging', 'av1', 'av1_vergleich_intern.h'), v)):
    with open(os.path.join(wurzel, *pfad), 'w', encoding='utf-8') as f:
        f.write(text)
